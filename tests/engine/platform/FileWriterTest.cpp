// The file writer: at once, or in the background in the order the texts were handed over, and whole
// files after the program is killed in the middle of its writes.
#include "engine/platform/FileWriter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

namespace engine::platform {
namespace {

using testing_support::TempDir;

TEST(FileWriter, WritesAtOnceUnlessInTheBackground) {
  TempDir dir;
  FileSlot slot(dir.File("a.data"));
  std::string text = "one";
  ASSERT_TRUE(slot.Write(text));
  EXPECT_EQ(dir.Read("a.data"), "one");

  std::filesystem::create_directory(dir.File("a.data.tmp"));  // the temporary file cannot be made
  std::string error;
  text = "two";
  EXPECT_FALSE(slot.Write(text, &error));
  EXPECT_NE(error.find("a.data.tmp"), std::string::npos) << error;
  EXPECT_EQ(dir.Read("a.data"), "one");
}

// Every text handed over is written (none dropped for a newer one), in the order handed over across
// files, and the buffers handed back carry nothing into the next text.
TEST(FileWriter, InTheBackgroundWritesEveryTextInTheOrderHandedOver) {
  TempDir dir;
  std::mutex mutex;
  std::vector<std::string> written;
  SetFileWrittenHook([&](const std::string& path) {
    std::lock_guard lock(mutex);
    written.push_back(path.substr(path.rfind('/') + 1));
  });
  {
    BackgroundWriting background;
    FileSlot a(dir.File("a")), b(dir.File("b"));
    std::string text;
    for (int i = 0; i < 40; ++i) {
      text = "a" + std::string(static_cast<std::size_t>(40 - i), '.');  // shorter each time
      ASSERT_TRUE(a.Write(text));
      text = "b" + std::to_string(i);
      ASSERT_TRUE(b.Write(text));
    }
    FileWriter::Drain();
    EXPECT_EQ(dir.Read("a"), "a.");
    EXPECT_EQ(dir.Read("b"), "b39");
  }
  SetFileWrittenHook({});
  ASSERT_EQ(written.size(), 80u);
  for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], i % 2 == 0 ? "a" : "b") << i;
}

// A replaceable file (the analytics log) may skip texts that a newer one replaced while they waited, and
// its appends join the text waiting; it ends as the last text with what was appended after it. The other
// files still get every text, in order, and once the writer has taken everything nothing waits.
TEST(FileWriter, AReplaceableFileEndsWithItsLastTextAndOthersKeepEveryText) {
  TempDir dir;
  std::mutex mutex;
  std::vector<std::string> written;
  SetFileWrittenHook([&](const std::string& path) {
    std::lock_guard lock(mutex);
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "save") written.push_back(name);
  });
  {
    BackgroundWriting background;
    FileSlot log(dir.File("log")), save(dir.File("save"));
    log.SetReplaceable(true);
    std::string text;
    for (int i = 0; i < 30; ++i) {
      text = "whole " + std::to_string(i) + "\n";
      ASSERT_TRUE(log.Write(text));
      text = "line " + std::to_string(i) + "\n";
      ASSERT_TRUE(log.Append(text));
      EXPECT_TRUE(text.empty());
      text = "save " + std::to_string(i);
      ASSERT_TRUE(save.Write(text));
    }
    FileWriter::Drain();
    EXPECT_FALSE(FileWriter::Waiting());
    EXPECT_EQ(dir.Read("log"), "whole 29\nline 29\n");
    EXPECT_EQ(dir.Read("save"), "save 29");
    ASSERT_TRUE(log.Remove());
    FileWriter::Drain();
    EXPECT_FALSE(dir.Exists("log"));
  }
  SetFileWrittenHook({});
  EXPECT_EQ(written.size(), 30u);
}

TEST(FileWriter, AFailureInTheBackgroundIsToldToTheSlot) {
  TempDir dir;
  std::mutex mutex;
  std::string told;
  std::filesystem::create_directory(dir.File("a.data.tmp"));
  {
    BackgroundWriting background;
    FileSlot slot(dir.File("a.data"), [&](const std::string& why) {
      std::lock_guard lock(mutex);
      told = why;
    });
    std::string text = "one";
    EXPECT_TRUE(slot.Write(text));
    slot.Wait();
  }
  EXPECT_NE(told.find("a.data.tmp"), std::string::npos) << told;
  EXPECT_FALSE(std::filesystem::exists(dir.File("a.data")));
}

// The folder of one case of the kill test, named after the test's process: the killed child (started
// afresh by the death test) finds it from its parent's id.
std::filesystem::path KillFolder(pid_t testProcess, int saves) {
  return std::filesystem::temp_directory_path() /
         ("pellora-filewriter-kill-" + std::to_string(testProcess) + "-" + std::to_string(saves));
}

// The killed child: hands `saves` texts of each of two files over in turn (waiting once, after the first
// half, until those are on disk), then dies at once, while the writer is still at work.
void WriteTwoFilesThenDie(const std::filesystem::path& into, int saves) {
  std::filesystem::create_directories(into);
  BackgroundWriting background;
  FileSlot a((into / "a.data").string());
  FileSlot b((into / "b.data").string());
  const std::string padding(50000, 'x');
  std::string text;
  for (int i = 1; i <= saves; ++i) {
    text = "{\"n\":" + std::to_string(i) + ",\"p\":\"" + padding + "\"}";
    a.Write(text);
    text = "{\"n\":" + std::to_string(i) + ",\"p\":\"" + padding + "\"}";
    b.Write(text);
    if (i == saves / 2) FileWriter::Drain();
  }
  ::raise(SIGKILL);
}

// Killed at any moment, a program writing two files in turn leaves each file whole (one of the texts it
// handed over) and the pair a prefix of what it handed over: `a` is the same save as `b` or the next.
TEST(FileWriterDeathTest, AKillLeavesEveryFileWholeAndTheFilesInOrder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int saves : {2, 6, 30}) {
    // Made by the child (the child runs this test's body too, up to its case: it makes nothing here).
    const std::filesystem::path folder = KillFolder(::getpid(), saves);
    EXPECT_EXIT(WriteTwoFilesThenDie(KillFolder(::getppid(), saves), saves), ::testing::KilledBySignal(SIGKILL), "");
    auto saveOf = [&](const char* name) {
      const std::filesystem::path file = folder / name;
      if (!std::filesystem::exists(file)) return 0;
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);  // whole, or discarded
      if (json.is_discarded()) {
        ADD_FAILURE() << name << " is not whole after the kill";
        return -1;
      }
      EXPECT_EQ(json["p"].get<std::string>().size(), 50000u) << name;
      return json["n"].get<int>();
    };
    const int a = saveOf("a.data");
    const int b = saveOf("b.data");
    EXPECT_TRUE(a == b || a == b + 1) << "saves " << saves << ": a " << a << ", b " << b;
    EXPECT_GE(b, saves / 2);
    EXPECT_LE(a, saves);
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace engine::platform
