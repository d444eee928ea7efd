// The microblog client: OAuth 1.0a signatures against published vectors, and the PIN flow and
// status updates against a fake server on loopback that checks every signature on its own.
#include <optional>

#include "engine/platform/DesktopPlatform.hpp"
#include "engine/widgets/TextBox.hpp"
#include "fakes/FakeMicroblogServer.hpp"
#include "services/ServiceHarness.hpp"
#include "services/microblog/FakeMicroblog.hpp"
#include "services/microblog/MicroblogClient.hpp"
#include "services/microblog/OAuth1.hpp"

using servicetest::ServiceHarness;
namespace oauth1 = svc::oauth1;

// The encoding leaves letters, digits and "-._~" alone and turns every other byte into "%" with
// upper-case hex. A space is "%20", not "+", and the snowman, three bytes in UTF-8, gives three
// escapes. Signer and server must agree on this byte for byte, or the signatures differ.
TEST(OAuth1, PercentEncodingAndBaseStringUris) {
    struct Case {
        const char* in;
        const char* out;
    } enc[] = {
        {"Ladies + Gentlemen", "Ladies%20%2B%20Gentlemen"},
        {"An encoded string!", "An%20encoded%20string%21"},
        {"Dogs, Cats & Mice", "Dogs%2C%20Cats%20%26%20Mice"},
        {"\xe2\x98\x83", "%E2%98%83"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a=b/c?d", "a%3Db%2Fc%3Fd"},
    };
    for (const auto& c : enc)
        EXPECT_EQ(svc::percentEncode(c.in), c.out);
    // RFC 5849, 3.4.1.2.
    EXPECT_EQ(oauth1::baseStringUri("HTTP://EXAMPLE.COM:80/r%20v/X?id=123"), "http://example.com/r%20v/X");
    // Only the default port of the scheme is dropped: 8080 stays here, while 80 for http above and
    // 443 for https below go. The query is cut off because its parameters are signed separately.
    EXPECT_EQ(oauth1::baseStringUri("https://www.example.net:8080/?q=1"), "https://www.example.net:8080/");
    // An empty path becomes "/".
    EXPECT_EQ(oauth1::baseStringUri("https://api.example.com:443"), "https://api.example.com/");
}

// The base strings are the ones printed in RFC 5849 (3.4.1.1) and in the service's developer
// documentation ("creating a signature"). The RFC prints no signature for its example with these
// secrets, so that expected signature was computed apart, by hand with python3's hmac, hashlib and
// base64; the same computation gives the service's published signature for its example.
TEST(OAuth1, SignaturesMatchTheRfcAndTheServicesPublishedExamples) {
    // The parameters that do not come from the URL, given decoded. Each is encoded once as a pair
    // and again with the whole list, so "2 q" becomes "2%20q" and then "2%2520q". The empty c2
    // still takes part, as "c2=".
    const svc::Params rfcParams = {{"c2", ""},
                                   {"a3", "2 q"},
                                   {"oauth_consumer_key", "9djdj82h48djs9d2"},
                                   {"oauth_token", "kkg2d1bg8f75shh5"},
                                   {"oauth_signature_method", "HMAC-SHA1"},
                                   {"oauth_timestamp", "137131201"},
                                   {"oauth_nonce", "7d8f3e4a"}};
    // The query is decoded before it is signed: b5 holds "=%3D", which is encoded to "%3D%253D"
    // and then to "%253D%25253D" in the base string.
    const std::string rfcUrl = "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b";
    // Pairs are sorted after encoding, by name and then by value. "c%40" therefore comes before
    // "c2", though a plain "@" would sort after "2", and the a3 from the parameters ("2%20q")
    // comes before the a3 from the URL ("a").
    const std::string rfcBase = "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%"
                                "3Da%26b5%3D%253D%25253D%26c%2540%3D"
                                "%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%"
                                "26oauth_signature_method%3DHMAC-"
                                "SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5";
    EXPECT_EQ(oauth1::signatureBaseString("POST", rfcUrl, rfcParams), rfcBase);
    EXPECT_EQ(oauth1::hmacSha1Base64(oauth1::signingKey("j49sk3j29djd", "dh893hdasih9"), rfcBase),
              "r6/TJjbCOr97/+UU0NsvSne7s5g=");

    const oauth1::Credentials creds{"xvz1evFS4wEEPTGEFPHBog", "kAzPIfP79Ty20p7aeg5IA8N2EOpkZ0VliBBeS8T7aCc",
                                    "379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd",
                                    "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE"};
    // The method is given in lower case and must be signed as "POST" to match. Nonce and timestamp
    // are passed in because the signature depends on both.
    const auto s =
        oauth1::sign("post", "https://api.twitter.com/1.1/statuses/update.json?include_entities=true",
                     {{"status", "Hello Ladies + Gentlemen, a signed OAuth request!"}}, creds, {},
                     "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg", "1318622958");
    EXPECT_EQ(s.signature, "hCtSmYh+iHYCEqBWrE7C7hYmtUk=");
    // Inside the header the signature is percent-encoded once more, so its "+" and "=" become
    // "%2B" and "%3D". The status is signed but does not appear here; only the oauth_ parameters
    // do.
    EXPECT_EQ(
        s.authorization,
        "OAuth oauth_consumer_key=\"xvz1evFS4wEEPTGEFPHBog\", "
        "oauth_nonce=\"kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg\", "
        "oauth_signature=\"hCtSmYh%2BiHYCEqBWrE7C7hYmtUk%3D\", oauth_signature_method=\"HMAC-SHA1\", "
        "oauth_timestamp=\"1318622958\", oauth_token=\"379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd\", "
        "oauth_version=\"1.0\"");
    // Two requests within one second share a timestamp, so the nonce alone has to tell them apart.
    EXPECT_NE(oauth1::makeNonce(), oauth1::makeNonce());
}

namespace {

// Each delegate callback is written down as a string, and the tests compare the whole list. A
// second or unexpected callback that arrives during the wait fails the test just as a missing one
// does.
class MicroblogTest : public ServiceHarness {
  protected:
    // The keys come from the fake server's own options, so both sides compute the same signature.
    // Tests that need a failure change the returned copy.
    svc::MicroblogConfig config() const {
        svc::MicroblogConfig c;
        c.apiUrl = server.url();
        c.consumerKey = server.options().consumerKey;
        c.consumerSecret = server.options().consumerSecret;
        return c;
    }
    svc::MicroblogDelegate delegate() {
        svc::MicroblogDelegate d;
        d.showTweetBox = [this](const std::string& m) { reports.push_back("showTweetBox:" + m); };
        d.twitterSuccess = [this] { reports.push_back("twitterSuccess"); };
        d.twitterCancel = [this] { reports.push_back("twitterCancel"); };
        d.twitterFailed = [this] { reports.push_back("twitterFailed"); };
        return d;
    }
    // True for a callback of any kind. Clear the reports before the next action, or the wait that
    // follows ends at once on an old entry.
    bool reported() const { return !reports.empty(); }
    // Up to the PIN panel; the authorisation page was opened for the request token.
    void toPinPanel(svc::MicroblogClient& client, const std::string& message = "Hello") {
        client.tweet(delegate(), message);
        // Waiting for a report as well ends the wait early when authorisation fails; the next
        // check then stops on the missing panel.
        ASSERT_TRUE(runUntil([&] { return client.pinPanel() || reported(); }));
        ASSERT_TRUE(client.pinPanel());
        const auto& links = dynamic_cast<eng::DesktopPlatform&>(engine->platform()).openedLinks();
        ASSERT_FALSE(links.empty());
        // rfind with position 0 is a starts-with test, so the link may carry more after the token.
        EXPECT_EQ(links.back().rfind(server.url() + "/oauth/authorize?oauth_token=reqtoken", 0), 0u)
            << links.back();
        EXPECT_TRUE(client.pinPanel()->box->hasFocus()); // ready to type
    }
    void typePinAndOk(svc::MicroblogClient& client, const std::string& pin) {
        engine->injectTextInput(pin); // what the script command `text` does
        tap(*client.pinPanel()->okButton);
    }

    fakes::FakeMicroblogServer server;
    std::vector<std::string> reports;
};

} // namespace

TEST_F(MicroblogTest, PinFlowAuthorisesShowsTheBoxAndPostsASignedStatus) {
    svc::MicroblogClient client(*engine, config());
    toPinPanel(client, "Managed a burger bar! #Grubbly");
    EXPECT_EQ(server.lastOauth().at("oauth_callback"), "oob");
    // The blanks around the PIN must not spoil it: the authorisation still has to succeed.
    typePinAndOk(client, " 1234567 ");
    ASSERT_TRUE(runUntil([&] { return reported(); }));
    // Authorising posts nothing by itself; it only hands the message back for the tweet box.
    EXPECT_EQ(reports, std::vector<std::string>{"showTweetBox:Managed a burger bar! #Grubbly"});
    EXPECT_FALSE(client.pinPanel());
    EXPECT_TRUE(client.hasToken());

    reports.clear();
    // The percent sign, ampersand, comma and multi-byte characters would show a text that was
    // escaped wrongly or twice, as the server must receive exactly this string.
    const std::string status =
        "Managed a burger bar! 100% beef & fries, \xe3\x83\x90\xe3\x83\xbc\xe3\x82\xac\xe3\x83\xbc #Grubbly";
    // No delegate is passed here: the result goes to the one given to the earlier tweet call.
    client.send(status);
    ASSERT_TRUE(runUntil([&] { return reported(); }));
    EXPECT_EQ(reports, std::vector<std::string>{"twitterSuccess"});
    // Posted as "2/tweets" with {"text"}, signed without the body; the retired update is not asked.
    EXPECT_EQ(server.statuses(), std::vector<std::string>{status});
    EXPECT_EQ(server.badSignatures(), 0);
    EXPECT_EQ(server.signedRequests(), 3); // request token, access token, post
    EXPECT_EQ(server.retiredCalls(), 0);

    // Authorised for the rest of the process: the next tweet shows the box at once.
    reports.clear();
    client.tweet(delegate(), "Again");
    engine->step(0);
    EXPECT_EQ(reports, std::vector<std::string>{"showTweetBox:Again"});
    EXPECT_EQ(server.signedRequests(), 3);
    // Checked last, so that the lines logged by the authorisation, the post and the second tweet
    // are all covered.
    for (const auto& line : logLines)
        EXPECT_EQ(line.find(server.options().consumerSecret), std::string::npos) << line;
}

// The first three rows get as far as the PIN panel, the others fail before it appears. Engine and
// server are shared by the rows, but each has a new client, so no token carries over.
TEST_F(MicroblogTest, CancelledPanelsRefusedTokensAndWrongPinsEndTheAuthorisation) {
    struct Case {
        const char* what;
        const char* report;
    } cases[] = {
        {"Cancel pressed", "twitterCancel"},
        {"back key", "twitterCancel"},
        {"wrong PIN", "twitterFailed"},
        {"request token refused", "twitterFailed"},
        {"wrong consumer secret", "twitterFailed"},
        {"no keys", "twitterFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        reports.clear();
        auto conf = config();
        if (what == "no keys") conf.consumerKey.clear();
        if (what == "wrong consumer secret") conf.consumerSecret = "not-the-secret";
        // Set on every pass, so the refusal is switched off again for the rows after it and they
        // fail for their own reason.
        server.refuseRequestToken(what == "request token refused");
        svc::MicroblogClient client(*engine, conf);
        // The server's count runs on across the rows, so only the difference belongs to this one.
        // In the "no keys" row it is 1 before and 1 after, which gives 0.
        const int badBefore = server.badSignatures();
        if (what == "Cancel pressed" || what == "back key" || what == "wrong PIN") {
            toPinPanel(client);
            // Kept apart from the client's pinPanel(), which may no longer give it once the flow
            // has ended.
            auto panel = client.pinPanel()->panel;
            if (what == "Cancel pressed") {
                tap(*client.pinPanel()->cancelButton);
            } else if (what == "back key") {
                for (int i = 0; i < 2; ++i) { // the first one puts the keyboard away
                    engine->injectKey("back", eng::KeyPhase::Down);
                    engine->injectKey("back", eng::KeyPhase::Up);
                }
            } else {
                typePinAndOk(client, "7654321");
            }
            ASSERT_TRUE(runUntil([&] { return reported(); }));
            EXPECT_TRUE(panel->removed());
        } else {
            client.tweet(delegate(), "Hello");
            ASSERT_TRUE(runUntil([&] { return reported(); }));
            EXPECT_FALSE(client.pinPanel());
        }
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
        EXPECT_FALSE(client.hasToken());
        EXPECT_EQ(server.badSignatures() - badBefore, what == "wrong consumer secret" ? 1 : 0);
    }
    // Both back presses are used up by the keyboard and the panel; neither may reach the game as a
    // wish to quit.
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(server.statuses().empty());
}

TEST_F(MicroblogTest, ARefusedStatusIsAFailureAndARevokedTokenIsDropped) {
    svc::MicroblogClient client(*engine, config());
    toPinPanel(client);
    typePinAndOk(client, "1234567");
    ASSERT_TRUE(runUntil([&] { return reported(); }));
    ASSERT_TRUE(client.hasToken());
    // The order matters: 401 costs the client its token, so 403, which leaves it in place, has to
    // come first.
    for (const int status : {403, 401}) {
        SCOPED_TRACE(status);
        reports.clear();
        server.refuseStatuses(status);
        client.send("Posted twice");
        ASSERT_TRUE(runUntil([&] { return reported(); }));
        EXPECT_EQ(reports, std::vector<std::string>{"twitterFailed"}); // never a success: no reward
        EXPECT_EQ(client.hasToken(), status != 401);
    }
    EXPECT_TRUE(server.statuses().empty());
}

// Only a 2xx answer that names the new post counts: anything else would pay for a post that may
// not exist.
TEST_F(MicroblogTest, OnlyA2xxNamingThePostCountsAsPosted) {
    svc::MicroblogClient client(*engine, config());
    toPinPanel(client);
    typePinAndOk(client, "1234567");
    ASSERT_TRUE(runUntil([&] { return reported(); }));
    // The id may be a string or a number, but must be there and not be empty or null. The 302 row
    // carries a usable id, so it is the status alone that makes it fail.
    struct Case {
        int status;
        const char* body;
        const char* report;
    } cases[] = {
        {201, R"({"data":{"id":"1800000000000000001","text":"Hi"}})", "twitterSuccess"},
        {200, R"({"data":{"id":1800000000000000001}})", "twitterSuccess"},
        {201, R"({"data":{"text":"Hi"}})", "twitterFailed"},
        {201, R"({"data":{"id":""}})", "twitterFailed"},
        {201, R"({"data":{"id":null}})", "twitterFailed"},
        {201, R"({"data":"1800000000000000001"})", "twitterFailed"},
        {200, R"({"errors":[{"message":"Your account is suspended"}]})", "twitterFailed"},
        {201, "<html>created</html>", "twitterFailed"},
        {204, "", "twitterFailed"},
        {302, R"({"data":{"id":"1"}})", "twitterFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        reports.clear();
        server.answerPostsWith(c.status, c.body);
        client.send("Hi");
        ASSERT_TRUE(runUntil([&] { return reported(); }));
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
        // None of these answers is a 401, so one authorisation serves all the rows.
        EXPECT_TRUE(client.hasToken());
    }
    // Shows that the failures above come from the answers and not from requests signed wrongly.
    EXPECT_EQ(server.badSignatures(), 0);
}

TEST_F(ServiceHarness, ScriptedMicroblogReportsOnALaterFrame) {
    svc::FakeMicroblog fake(*engine);
    std::vector<std::string> got;
    svc::MicroblogDelegate d;
    d.showTweetBox = [&](const std::string& m) { got.push_back("box:" + m); };
    d.twitterSuccess = [&] { got.push_back("ok"); };
    d.twitterFailed = [&] { got.push_back("failed"); };
    fake.tweet(d, "hi");
    // The callback must not run inside the tweet call itself; it waits for the next step, even one
    // of zero length.
    EXPECT_TRUE(got.empty());
    engine->step(0);
    fake.acceptStatus = false;
    fake.send("hi");
    engine->step(0);
    EXPECT_EQ(got, (std::vector<std::string>{"box:hi", "failed"}));
    // The text is recorded although the status was refused.
    EXPECT_EQ(fake.sent, std::vector<std::string>{"hi"});
}

// Covers both orders of destruction while the panel is still up. The client is held by pointer so
// that the test can choose the moment it goes.
TEST_F(MicroblogTest, AClientGoingWithItsPanelUpLeavesNothingBehind) {
    auto client = std::make_unique<svc::MicroblogClient>(*engine, config());
    toPinPanel(*client);
    // These handles outlive the client, so the widgets can still be asked about their state
    // afterwards.
    auto panel = client->pinPanel()->panel;
    auto box = client->pinPanel()->box;
    client.reset();
    EXPECT_TRUE(panel->removed());
    EXPECT_FALSE(box->hasFocus());
    EXPECT_FALSE(engine->textInputActive());
    // And the engine may go first.
    client = std::make_unique<svc::MicroblogClient>(*engine, config());
    toPinPanel(*client);
    // The client's destructor now runs without an engine, so its clean-up must not rely on one.
    engine.reset();
    client.reset();
    // Being destroyed is not a cancel: the delegate hears nothing in either order.
    EXPECT_TRUE(reports.empty());
}
