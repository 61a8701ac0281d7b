// The bot's cost told from the game's. GameSession times each of the bot's ticks; what the game does at
// once in answer to a press the bot makes (a button's handler, a popup opening, a world change) is the
// game's own work, which a player's finger would cost it just the same. The bot holds a GameWork scope
// around each press, and the time spent in those scopes is taken out of the bot's share and left to the
// game's. Scopes nest: only the outermost counts.
//
//   { BotTime::GameWork press; button->Press(); }
#pragma once

namespace pellora::app {

class BotTime {
 public:
  class GameWork {
   public:
    GameWork();
    ~GameWork();
    GameWork(const GameWork&) = delete;
    GameWork& operator=(const GameWork&) = delete;

   private:
    double wallStart = 0;
    double cpuStart = 0;
    bool outermost = false;
  };

  // The wall-clock and processor seconds spent in GameWork scopes so far (the processor's only while
  // measured, see below).
  static double GameWallSeconds();
  static double GameCpuSeconds();
  // Whether the thread's processor time is read as well (a system call each time): off unless a
  // benchmark asks for it, so that the headless runs pay nothing for it.
  static void MeasureProcessorTime(bool on);
  static bool MeasuringProcessorTime();
  static double WallSeconds();
  static double ThreadCpuSeconds();
};

}  // namespace pellora::app
