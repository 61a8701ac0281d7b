/*
 * Follows an event from its builder to JSON text and back, then checks the code that adds fields
 * to it. Building fixes the field order, which the dumped text and the list's round trip both have
 * to keep. The writers that append text directly are compared with the JSON library's dump of the
 * same data, so the library is the reference. Failures are checked by message through MessageOf.
 * The interceptor tests feed fixed providers through ConfigsOf, which returns the finished
 * "configs" field as text.
 */
#include "game/kits/events/Event.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/kits/events/AppTrackingTransparency.h"
#include "game/kits/events/ConfigEventInterceptor.h"
#include "game/kits/events/EventType.h"
#include "game/kits/events/StoreDistributionEventColumnAdditionalDataProvider.h"

using namespace pellora;

namespace {

// Turns the outcome of a call into text, so one EXPECT_EQ checks both that it threw and what it
// said. A call that returns normally gives "(no error)", which matches none of the expected
// messages. Anything not derived from std::exception passes through to the test framework.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(EventBuilder, TypeAndValueComeFirstAndFieldsKeepTheirOrder) {
  Event::Builder builder("tool_upgraded", "{\"upgrade_level\":2}");
  // The C++ type of the argument decides how a field is stored, hence the explicit std::int64_t:
  // 1700000000250 does not fit in 32 bits.
  builder.Put("zeta", 1).Put("alpha", std::int64_t{1700000000250}).Put("online", true).Put("ratio", 0.1f);
  Event event = builder.Build();
  // The value is a string that happens to hold JSON, so its quotes come out escaped. The float
  // must print as 0.1; widened to double first it would read 0.10000000149011612.
  EXPECT_EQ(event.ToJson().dump(),
            R"({"event_type":"tool_upgraded","value":"{\"upgrade_level\":2}","zeta":1,"alpha":1700000000250,)"
            R"("online":true,"ratio":0.1})");

  // The event is a copy: the builder may go on.
  builder.Put("later", "x");
  EXPECT_FALSE(event.HasField("later"));
}

TEST(EventBuilder, RefusesNullsAndRepeatedFields) {
  Event::Builder builder("a", "b");
  builder.Put("f", 1);
  EXPECT_EQ(MessageOf([&] { builder.Put("f", 2); }), "Key already put: f");
  // The constructor has already put the value under "value", so the name counts as taken although
  // this test never put it itself.
  EXPECT_EQ(MessageOf([&] { builder.Put("value", "x"); }), "Key already put: value");
  EXPECT_EQ(MessageOf([&] { builder.Put(static_cast<const char*>(nullptr), 2); }), "Should not be null");
  EXPECT_EQ(MessageOf([] { Event::Builder(static_cast<const char*>(nullptr), "v"); }), "Should not be null");
  EXPECT_EQ(MessageOf([] { Event::Builder("t", static_cast<const char*>(nullptr)); }), "Should not be null");
}

TEST(Event, EditFieldReplacesOnlyExistingFields) {
  Event event = Event::Builder("a", "b").Put("local_event_index", 4).Build();
  // The replacement is an int like the original, so the field can still be read back as
  // std::int32_t.
  event.EditField("local_event_index", -1);
  EXPECT_EQ(std::get<std::int32_t>(*event.GetField("local_event_index")), -1);
  EXPECT_EQ(MessageOf([&] { event.EditField("missing", 1); }), "Can't edit non-existent field missing");
}

TEST(Event, EscapeQuoteSkipsQuotesAlreadyEscaped) {
  EXPECT_EQ(Event::EscapeQuote(R"(say "hi")"), R"(say \"hi\")");
  EXPECT_EQ(Event::EscapeQuote(R"(already \"done\")"), R"(already \"done\")");
  // A quote at the very start has no character before it to look at, and it still has to be
  // escaped.
  EXPECT_EQ(Event::EscapeQuote(R"("x)"), R"(\"x)");
  EXPECT_EQ(Event::EscapeQuote(""), "");
}

TEST(EventList, RoundTripsThroughItsJsonFormIncludingNonAscii) {
  Event::EventList list;
  list.events.push_back(
      Event::Builder("étape", "Ünïcødé ✓ 日本").Put("n", std::int64_t{-5}).Put("f", 2.5f).Build());
  list.events.push_back(Event::Builder("b", "").Put("flag", false).Build());
  const std::string json = list.ToJson();
  EXPECT_EQ(json.rfind(R"({"events":[{"event_type":"étape",)", 0), 0u) << json;

  std::optional<Event::EventList> back = Event::EventList::FromJson(json);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->events.size(), 2u);
  // Equal text shows that names, order and values survived. It would not show a number coming back
  // under another field type, since -5 is written the same for 32 and 64 bits.
  EXPECT_EQ(back->ToJson(), json);
  EXPECT_EQ(std::get<std::string>(*back->events[0].GetField("value")), "Ünïcødé ✓ 日本");
}

TEST(EventList, MalformedTextIsRefusedWithAReason) {
  // In turn: no text, no JSON, an array instead of an object, "events" that is not an array,
  // "events" absent, and a raw byte where a value belongs.
  for (const char* text :
       {"", "not json", "[]", R"({"events":5})", R"({"other":[]})", "{\"events\":[{\"a\":\xff}]}"}) {
    std::string error;
    EXPECT_FALSE(Event::EventList::FromJson(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(EventList, InvalidUtf8IsReplacedRatherThanThrown) {
  Event::EventList list;
  // The byte 0xFF occurs nowhere in valid UTF-8, and the library's dump throws on such text unless
  // it is told to replace it.
  list.events.push_back(Event::Builder("t", std::string("bad \xff byte")).Build());
  std::string json;
  EXPECT_NO_THROW(json = list.ToJson());
  EXPECT_TRUE(Event::EventList::FromJson(json));
}

// The offline file and the batches are written without building JSON values: byte for byte what the
// JSON library's compact dump of the same object writes, whatever the texts hold.
TEST(Event, ItsJsonTextIsTheLibrarysDumpOfItsObject) {
  // The text with a nul inside gives its length, 12, because construction from a plain literal
  // would stop at the nul. The last five are ill-formed UTF-8 of different kinds, where the count
  // and place of the replacement characters must agree too.
  const std::vector<std::string> texts = {
      "",
      "plain",
      R"(quote " backslash \ slash /)",
      std::string("controls \x01\x08\t\n\x0b\x0c\r\x1f end"),
      std::string("nul \0 inside", 12),
      "del \x7f",
      "Ünïcødé ✓ 日本 😀",
      R"({"value":"json in text"})",
      "bad \xff byte",
      "cut \xe2\x9c",             // a sequence cut short
      "overlong \xc0\xaf",        // a slash in two bytes
      "surrogate \xed\xa0\x80",  // U+D800
      "beyond \xf4\x90\x80\x80",  // past U+10FFFF
      "lone continuation \x80 and \xbf",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const Event event = Event::Builder("type", text)
                            .Put(text.empty() ? "k" : text, std::int32_t{-7})
                            .Put("i64", std::int64_t{INT64_MIN})
                            .Put("max", std::int64_t{INT64_MAX})
                            .Put("f", 0.1f)
                            .Put("big", 1e20f)
                            .Put("yes", true)
                            .Put("no", false)
                            .Build();
    // Starting from a non-empty string shows that AppendJson adds to what is there and does not
    // overwrite it.
    std::string written = "prefix";
    event.AppendJson(written);
    // An indent of -1 is the compact form, false leaves non-ASCII letters unescaped, and the
    // handler replaces invalid bytes instead of throwing.
    EXPECT_EQ(written,
              "prefix" + event.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  }
}

// Numbers are written without a JSON value too: the same text as the library's.
TEST(Event, ItsNumbersAreWrittenAsTheLibraryWritesThem) {
  // Besides everyday values: negative zero, 2^24 where floats stop holding every integer, the
  // smallest normal and subnormal values, and the largest one. NaN and infinity have no JSON
  // number; the library writes null.
  for (const float value : {0.0f, -0.0f, 0.1f, 0.3f, 1.0f, 3.0f, 16777216.0f, 1e20f, 1.17549435e-38f, 1e-45f,
                            3.4028235e38f, -2.5f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(value);
    std::string written;
    AppendJsonFloat(written, value);
    EXPECT_EQ(written, FloatToJson(value).dump());
  }
  // The same edges for double: 5e-324 is the smallest subnormal and 1.7976931348623157e308 the
  // largest finite value.
  for (const double value : {0.0, -0.0, 0.1, 1.0, 1e-7, 123456789.125, 2.5e21, 5e-324, 1.7976931348623157e308,
                             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(value);
    std::string written;
    AppendJsonDouble(written, value);
    EXPECT_EQ(written, nlohmann::ordered_json(value).dump());
  }
}

TEST(EventType, WireNames) {
  EXPECT_EQ(EventTypeExtensions::StringValue(EventType::AdvertisingId), "advertising_id");
  // A wire name cannot be derived from its enumerator by changing case, as this one shows, so the
  // names are pinned here.
  EXPECT_EQ(EventTypeExtensions::StringValue(EventType::ILRDImpressionData), "adilrd_impression_data");
  EXPECT_EQ(EventTypeExtensions::StringValue(EventType::GameReport), "game_report");
  EXPECT_EQ(MessageOf([] { EventTypeExtensions::StringValue(static_cast<EventType>(99)); }),
            "Unknown EventType");
}

TEST(AppTrackingTransparency, AndroidAnswersNotDetermined) {
  EXPECT_EQ(AppTrackingTransparency::GetAuthorizationStatus(), AuthorizationStatus::NOT_DETERMINED);
  EXPECT_FALSE(AppTrackingTransparency::IsOsVersionAtLeast14_5());
  EXPECT_EQ(ToReportName(AuthorizationStatus::NOT_DETERMINED), "not_determined");
  EXPECT_EQ(ToReportName(AuthorizationStatus::AUTHORIZED), "authorized");
  EXPECT_EQ(MessageOf([] { ToReportName(static_cast<AuthorizationStatus>(7)); }), "Unknown ATT status 7");
}

namespace {

// Hands back whatever maps the test has set, including malformed ones.
struct FixedProvider : EventColumnAdditionalDataProvider {
  std::vector<ConfigMap> maps;
  std::vector<ConfigMap> GetAppConfigs() override { return maps; }
};

// The store can be changed between calls, while the country stays WorldWide.
struct FixedMarket : MarketDistributionProvider {
  StoreDistribution store = StoreDistribution::Google;
  StoreDistribution GetStoreDistribution() override { return store; }
  CountryDistribution GetCountryDistribution() override { return CountryDistribution::WorldWide; }
};

// Runs the interceptor over a fresh builder and returns the text it put under "configs". An
// exception from Intercept passes through, which the malformed-map test relies on.
std::string ConfigsOf(ConfigEventInterceptor& interceptor) {
  Event::Builder builder("t", "v");
  interceptor.Intercept(builder);
  return std::get<std::string>(*builder.Build().GetField("configs"));
}

}  // namespace

TEST(ConfigEventInterceptor, PutsTheMapsOfEveryProviderInOrder) {
  FixedMarket market;
  market.store = StoreDistribution::Apple;
  auto store = std::make_shared<StoreDistributionEventColumnAdditionalDataProvider>(&market);
  auto extra = std::make_shared<FixedProvider>();
  // The empty first map leaves no "{}" in the result; the array goes straight from the store's two
  // maps to ab_test.
  extra->maps = {{}, {{"key", "ab_test"}, {"value", "b"}}};
  ConfigEventInterceptor interceptor;
  interceptor.AddConfigProvider(store);
  interceptor.AddConfigProvider(extra);
  EXPECT_EQ(ConfigsOf(interceptor),
            R"([{"key":"store_distribution","value":"apple"},{"key":"mobile_services","value":"apple"},)"
            R"({"key":"ab_test","value":"b"}])");
}

TEST(ConfigEventInterceptor, MalformedMapsAreRefused) {
  struct Case {
    std::vector<ConfigMap> maps;
    std::string message;
  };
  // The first two cases lack a required entry, and the message quotes the whole map. In the third
  // both maps are well formed alone; the clash is the key they share.
  const Case cases[] = {
      {{{{"value", "b"}}}, R"(Config should contains "key". {"value" : "b"})"},
      {{{{"key", "a"}, {"other", "c"}}}, R"(Config should contains "value". {"key" : "a", "other" : "c"})"},
      {{{{"key", "a"}, {"value", "1"}}, {{"key", "a"}, {"value", "2"}}}, "Config with key a duplicated"},
  };
  for (const Case& c : cases) {
    auto provider = std::make_shared<FixedProvider>();
    provider->maps = c.maps;
    ConfigEventInterceptor interceptor;
    interceptor.AddConfigProvider(provider);
    EXPECT_EQ(MessageOf([&] { ConfigsOf(interceptor); }), c.message);
  }
  // Checked directly because Intercept passes over an empty map, so this text does not turn up in
  // a message above.
  EXPECT_EQ(ConfigEventInterceptor::MapText({}), "{}");
}

TEST(StoreDistributionProvider, RefusesANullProviderAndUnknownStores) {
  EXPECT_THROW(StoreDistributionEventColumnAdditionalDataProvider(nullptr), std::invalid_argument);
  FixedMarket market;
  // A value outside the enumerators does not trouble the constructor; it is refused when the maps
  // are asked for.
  market.store = static_cast<StoreDistribution>(5);
  StoreDistributionEventColumnAdditionalDataProvider provider(&market);
  EXPECT_THROW(provider.GetAppConfigs(), std::out_of_range);
  market.store = StoreDistribution::Google;
  // The same provider now answers for the new store, so it asks the market on each call. Index
  // [1][1] is the second pair, the value, of the second map, mobile_services.
  EXPECT_EQ(provider.GetAppConfigs()[1][1].second, "google");
}
