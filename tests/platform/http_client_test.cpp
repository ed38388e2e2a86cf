/*
 * Runs the curl HTTP client against small servers on the loopback address, plain and TLS, and
 * checks the redirect rule and the query encoder as tables. A test gives a server its replies and
 * starts a transfer with get; the completion then runs inside a later pump on the same thread, so
 * fetch keeps pumping until the response has been stored. Destroying a client must drop its
 * unfinished transfers without running their completions, and that check is itself tried on a
 * client made to get it wrong. Each fixture test has its own server, so its request counts start
 * from zero.
 */
#include "platform/http/curl_http_client.h"
#include "platform/http.h"
#include "platform/http_redirect.h"

#include "support/loopback_http_server.h"
#include "support/temp_folder.h"
#include "support/tls_file_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace simit {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;
using test::LoopbackReply;

// Pumps as a frame loop would until the transfer completes (or 10 s pass).
HttpResponse fetch(HttpClient& client, const std::string& url) {
    // Empty until the completion has run, which tells a transfer still under way from one that
    // completed with an empty response.
    std::optional<HttpResponse> got;
    client.get(url, [&got](HttpResponse r) { got = std::move(r); });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!got && std::chrono::steady_clock::now() < deadline) {
        client.pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(got.has_value()) << "no completion for " << url;
    // A timeout is recorded by the expectation above but does not end the test, so a default
    // response is returned and the caller's own checks go on to run.
    return got.value_or(HttpResponse{});
}

class HttpClientTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test talks to a server that did
    // not start.
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error(); }
    // The caller owns the client. In fetch(*client(), ...) the temporary lives to the end of the
    // full expression, so it is still there for every pump inside fetch.
    std::unique_ptr<HttpClient> client(HttpSettings s = {}) { return makeCurlHttpClient(s); }
    LoopbackHttpServer server;
};

TEST_F(HttpClientTest, OkReplyGivesItsBody) {
    server.on("/rawdata", LoopbackReply::text(R"([{"_id":"a"}])"));
    const HttpResponse r = fetch(*client(), server.url("/rawdata"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"([{"_id":"a"}])");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.failure, HttpFailure::None);
    // One get makes one request: a retry or a second probe would show up in this count.
    EXPECT_EQ(server.requests("/rawdata"), 1);
}

// Whether libcurl is in this process's memory, from its map.
bool libcurlMapped() {
    // On Linux this file lists each mapped library by its path. If it cannot be opened, the loop
    // ends at once and the answer is false.
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

// libcurl and its TLS (some 8 MB) are loaded off the main thread once the first
// frame is shown only where a transfer is expected; otherwise the first transfer
// loads them, and still works. Each case in a process started afresh (a library
// once loaded stays).
TEST_F(HttpClientTest, TheLibraryIsLoadedAheadOnlyWhereATransferIsExpected) {
    // This style runs the test program again for each death test, so the child goes through the
    // fixture and the lines above the EXPECT_EXIT itself, with a server of its own and no libcurl
    // left over from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    server.on("/hello", LoopbackReply::text("hi"));
    // Runs in the child process and ends it, with the result in the exit code. Thirty pumps 10 ms
    // apart stand in for the first 0.3 s of a frame loop, giving a client that loads ahead its
    // chance to begin.
    const auto frames = [this](bool ahead) {
        auto c = client({.loadAhead = ahead});
        for (int frame = 0; frame < 30; ++frame) {
            c->pump();
            std::this_thread::sleep_for(10ms);
        }
        // Loading happens on another thread, so the ahead case is given up to 500 x 10 ms = 5 s
        // for it. The other case goes straight on, having nothing to wait for.
        for (int wait = 0; ahead && wait < 500 && !libcurlMapped(); ++wait) std::this_thread::sleep_for(10ms);
        // Must be read before the fetch, which loads the library in either case.
        const bool before = libcurlMapped();
        const bool fetched = fetch(*c, server.url("/hello")).body == "hi";
        // Bit 1 says the library was there before the transfer, bit 2 that the transfer worked. So
        // 2 is a transfer that loaded it itself, 3 is both, and 0 or 1 means the fetch failed.
        std::exit((before ? 1 : 0) + (fetched ? 2 : 0));
    };
    EXPECT_EXIT(frames(false), testing::ExitedWithCode(2), "") << "not loaded ahead, then loaded by the transfer";
    EXPECT_EXIT(frames(true), testing::ExitedWithCode(3), "") << "loaded ahead";
}

TEST_F(HttpClientTest, QueryReachesTheServerAsSent) {
    server.on("/image", LoopbackReply::text("{}"));
    const HttpResponse r = fetch(*client(), server.url("/image?_id=" + urlEncode("a&b") + "&lang=en"));
    EXPECT_TRUE(r.ok());
    // The & inside the value arrives as %26, so it cannot be taken for the one that separates the
    // parameters. The target is compared as received, undecoded.
    EXPECT_EQ(server.targets(), std::vector<std::string>{"/image?_id=a%26b&lang=en"});
}

TEST_F(HttpClientTest, ErrorStatusIsAFailureWithTheStatusLine) {
    server.on("/broken", LoopbackReply::text("oops", 500));
    const auto c = client();
    // No reply was set for this path, so the server answers 404. The same client then makes the
    // next request, which must show its own status and error, not those left from this one.
    const HttpResponse missing = fetch(*c, server.url("/nothing-here"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(missing.failure, HttpFailure::Status);
    // An error status keeps the body the server sent, unlike a failed transfer, whose body is
    // empty.
    EXPECT_EQ(missing.body, "not found");
    const HttpResponse broken = fetch(*c, server.url("/broken"));
    EXPECT_FALSE(broken.ok());
    EXPECT_EQ(broken.status, 500);
    EXPECT_EQ(broken.error, "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(broken.failure, HttpFailure::Status);
}

TEST_F(HttpClientTest, FollowsRedirectsUpToTheLimit) {
    server.on("/first", LoopbackReply::redirect("/second", 301));
    server.on("/second", LoopbackReply::redirect(server.url("/final"), 307));
    server.on("/final", LoopbackReply::text("arrived"));
    // The chain has exactly two redirects, so a limit of 2 just lets it through. The first gives a
    // relative address and the second a full one, and both forms must be followed.
    const HttpResponse r = fetch(*client({.maxRedirects = 2}), server.url("/first"));
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "arrived");
    EXPECT_EQ(server.requests("/final"), 1);

    // With a limit of 1 the step to /second is taken and the one to /final is not.
    const HttpResponse over = fetch(*client({.maxRedirects = 1}), server.url("/first"));
    EXPECT_FALSE(over.ok());
    EXPECT_EQ(over.body, "");
    EXPECT_NE(over.error.find("redirect"), std::string::npos) << over.error;
    // The server did answer, but with a redirect that could not be followed, so this counts as a
    // failed transfer and not as an error status.
    EXPECT_EQ(over.failure, HttpFailure::Transfer);
}

TEST_F(HttpClientTest, RedirectLoopStopsAfterTheLimit) {
    server.on("/loop", LoopbackReply::redirect("/loop"));
    const HttpResponse r = fetch(*client({.maxRedirects = 5}), server.url("/loop"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("redirect"), std::string::npos) << r.error;
    EXPECT_EQ(server.requests("/loop"), 6);  // the request and five redirects
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpokenOnRedirectsToo) {
    test::TempFolder dir;
    // The file really exists, so a client that did open it would return its text as the body and
    // fail the empty-body check below.
    std::ofstream(dir.file("secret.txt")) << "local file";
    server.on("/to-file", LoopbackReply::redirect("file://" + dir.file("secret.txt")));
    // The ftp address names the port this server listens on, so a closed port cannot be what stops
    // it.
    server.on("/to-ftp", LoopbackReply::redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/x"));
    const auto c = client();
    // The first two addresses are reached through a redirect and the last two are asked for
    // directly, as the limit on schemes has to hold for both.
    for (const std::string& url : {server.url("/to-file"), server.url("/to-ftp"), "file://" + dir.file("secret.txt"),
                                  std::string("gopher://127.0.0.1/")}) {
        SCOPED_TRACE(url);
        const HttpResponse r = fetch(*c, url);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.body, "");
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.failure, HttpFailure::None);
    }
}

TEST(RedirectRule, KeepsToTheHostAndNeverLowersHttps) {
    struct Case {
        const char* from;
        const char* to;
        bool otherHosts;
        const char* refusal;  // a fragment of why not; "" when it is followed
    };
    // The port is part of the host, with 443 understood for https, and letters compare without
    // case. The raise from http to https passes between the default ports but not from 8080.
    // Allowing other hosts lifts only the host rule: the lowering rows are still refused with it
    // set. In the row with an @, the host is what follows it, evil.example.
    const Case cases[] = {
        {"https://cat.example/p/rawdata", "https://cat.example/q", false, ""},
        {"https://cat.example/p", "https://CAT.example:443/q", false, ""},
        {"http://cat.example/p", "https://cat.example/p", false, ""},  // a raise on the same host
        {"http://127.0.0.1:8765/p", "http://127.0.0.1:8765/q", false, ""},
        {"https://cat.example/p", "http://cat.example/p", false, "lowers https to http"},
        {"https://cat.example/p", "http://cat.example/p", true, "lowers https to http"},
        {"https://127.0.0.1:8443/p", "http://127.0.0.1:9999/p", true, "lowers https to http"},
        {"http://127.0.0.1:8765/p", "http://127.0.0.1:9999/p", false, "leaves 127.0.0.1:8765 for 127.0.0.1:9999"},
        {"https://cat.example/p", "https://evil.example/p", false, "leaves cat.example:443 for evil.example:443"},
        {"https://cat.example/p", "https://cat.example.evil.example/p", false, "leaves"},
        {"https://cat.example/p", "https://cat.example@evil.example/p", false, "leaves"},
        {"http://cat.example:8080/p", "https://cat.example/p", false, "leaves"},  // another service
        {"https://cat.example/p", "https://evil.example/p", true, ""},
        {"https://[::1]:8443/p", "https://[::1]:8443/q", false, ""},
        {"https://cat.example/p", "file:///etc/passwd", true, "not an http or https address"},
    };
    for (const Case& c : cases) {
        const std::string why = redirectRefusal(c.from, c.to, c.otherHosts);
        // An empty fragment is found in any string, so the rows that should be followed need a
        // test of their own that the reason is empty.
        if (std::string_view(c.refusal).empty()) EXPECT_EQ(why, "") << c.from << " -> " << c.to;
        else EXPECT_NE(why.find(c.refusal), std::string::npos) << c.from << " -> " << c.to << ": " << why;
    }
}

TEST_F(HttpClientTest, ARedirectToAnotherPortIsRefusedUnlessTheSettingsAllowIt) {
    LoopbackHttpServer other;
    ASSERT_TRUE(other.running()) << other.error();
    other.on("/elsewhere", LoopbackReply::text("another service"));
    // Both servers are on the same address, so the port alone makes this another host.
    server.on("/away", LoopbackReply::redirect(other.url("/elsewhere")));
    const HttpResponse kept = fetch(*client(), server.url("/away"));
    EXPECT_FALSE(kept.ok());
    EXPECT_EQ(kept.failure, HttpFailure::Transfer);
    EXPECT_EQ(kept.body, "");
    EXPECT_NE(kept.error.find("refused a redirect to " + other.url("/elsewhere")), std::string::npos) << kept.error;
    // The refusal has to come before the request goes out; fetching the page and throwing it away
    // would count 1 here.
    EXPECT_EQ(other.requests("/elsewhere"), 0);

    const HttpResponse allowed = fetch(*client({.redirectsLeaveHost = true}), server.url("/away"));
    EXPECT_TRUE(allowed.ok()) << allowed.error;
    EXPECT_EQ(allowed.body, "another service");
}

TEST_F(HttpClientTest, BodyOverTheCapIsRefused) {
    LoopbackReply declared = LoopbackReply::text(std::string(5000, 'a'));
    LoopbackReply chunked;
    chunked.generatedBytes = 256u << 20;  // far more than the cap, with no length given up front
    chunked.chunked = true;
    LoopbackReply unsizedSmall = LoopbackReply::text(std::string(4000, 'b'));
    unsizedSmall.chunked = true;
    server.on("/declared", declared);
    server.on("/chunked", chunked);
    server.on("/exact", LoopbackReply::text(std::string(4096, 'c')));
    server.on("/small-chunked", unsizedSmall);

    // The cap is inclusive: 4096 bytes pass, and the 5000 that announce their length are refused.
    // The chunked reply gives no length, so it can be caught only by counting what arrives. The
    // small chunked one shows that chunking by itself is no reason to refuse.
    const auto c = client({.maxBodyBytes = 4096});
    for (const char* path : {"/declared", "/chunked"}) {
        SCOPED_TRACE(path);
        const HttpResponse r = fetch(*c, server.url(path));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, "body too large");
        EXPECT_EQ(r.failure, HttpFailure::BodyTooLarge);
        // What had arrived before the cap was passed is not handed over as a partial body.
        EXPECT_EQ(r.body, "");
    }
    EXPECT_EQ(fetch(*c, server.url("/exact")).body.size(), 4096u);
    EXPECT_EQ(fetch(*c, server.url("/small-chunked")).body.size(), 4000u);
}

TEST_F(HttpClientTest, SlowServersTimeOut) {
    LoopbackReply silent = LoopbackReply::text("late");
    silent.delay = 5s;
    LoopbackReply drip = LoopbackReply::text(std::string(200, 'd'));
    drip.dripBytes = 1;
    drip.dripEvery = 100ms;  // 10 bytes a second
    server.on("/silent", silent);
    server.on("/drip", drip);

    const auto start = std::chrono::steady_clock::now();
    const HttpResponse total = fetch(*client({.totalTimeout_ms = 300}), server.url("/silent"));
    EXPECT_FALSE(total.ok());
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(total.error.find("imed out"), std::string::npos) << total.error;
    EXPECT_EQ(total.failure, HttpFailure::Transfer);

    // The server sends 10 bytes a second, far below the 1000 required, so one second of that is
    // enough to give up. The whole 200 bytes would take 20 s.
    const HttpResponse slow =
        fetch(*client({.lowSpeedBytesPerSecond = 1000, .lowSpeedTime_s = 1}), server.url("/drip"));
    EXPECT_FALSE(slow.ok());
    EXPECT_NE(slow.error.find("too slow"), std::string::npos) << slow.error;
    EXPECT_EQ(slow.body, "");
    // Both fetches together must take less than the first server's 5 s delay alone.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);  // neither waited for its server
}

TEST_F(HttpClientTest, NothingListeningIsAFailure) {
    std::string url;
    {
        // The server lives only inside this block. It gives an address with a real port, and when
        // it goes nothing is listening there any more.
        LoopbackHttpServer gone;
        url = gone.url("/x");
    }
    const HttpResponse r = fetch(*client({.connectTimeout_ms = 1000}), url);
    EXPECT_FALSE(r.ok());
    // No reply came, so there is no status to report.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.failure, HttpFailure::Transfer);
}

TEST_F(HttpClientTest, CompletionsRunOnlyInsidePumpOnTheCallingThread) {
    LoopbackReply slow = LoopbackReply::text("second");
    slow.delay = 300ms;
    server.on("/quick", LoopbackReply::text("first"));
    server.on("/slow", slow);
    const auto c = client();

    bool insidePump = false;
    std::vector<std::string> seen;
    const auto testThread = std::this_thread::get_id();
    // Captures by reference, so the copies passed to the three gets all add to the same list.
    auto record = [&](HttpResponse r) {
        EXPECT_TRUE(insidePump);
        EXPECT_EQ(std::this_thread::get_id(), testThread);
        seen.push_back(r.ok() ? r.body : r.error);
    };
    c->get(server.url("/quick"), record);
    c->get(server.url("/slow"), record);
    c->get("not a url at all", record);  // cannot even start: still completes inside a pump
    // The address that cannot start counts as in flight too, until a pump has run its completion.
    EXPECT_EQ(c->inFlight(), 3u);
    EXPECT_TRUE(seen.empty());

    int pumpsWhileWaiting = 0;
    // The flag is true only while pump runs, so a completion called from get, or between pumps,
    // fails the check in record.
    auto pumpOnce = [&] {
        insidePump = true;
        c->pump();
        insidePump = false;
    };
    // Once the quick request has gone out, its reply comes while nobody pumps,
    // and nothing runs until the next pump.
    while (server.requests("/quick") == 0) pumpOnce();
    const std::size_t before = seen.size();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(seen.size(), before);

    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (seen.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        pumpOnce();
        // Counts the pumps that came back with the slow reply, or another, still outstanding.
        pumpsWhileWaiting += seen.size() < 3;
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(seen.size(), 3u);
    // Pumps kept returning while the slow server was silent: none waited for it.
    EXPECT_GT(pumpsWhileWaiting, 10);
    // Only the last place is fixed. The quick reply and the bad address may complete in either
    // order.
    EXPECT_EQ(seen.back(), "second");
    EXPECT_EQ(c->inFlight(), 0u);
}

TEST_F(HttpClientTest, ACompletionMayStartTheNextTransfer) {
    server.on("/a", LoopbackReply::text("a"));
    server.on("/b", LoopbackReply::text("b"));
    const auto c = client();
    std::string order;
    c->get(server.url("/a"), [&](HttpResponse r) {
        order += r.body;
        // This get runs inside the pump that is delivering the first reply, so pump has to cope
        // with a transfer being added while it runs completions.
        c->get(server.url("/b"), [&](HttpResponse r2) { order += r2.body; });
    });
    // Gives up after about 2000 x 2 ms = 4 s, so a lost second transfer fails the comparison below
    // and does not hang the test.
    for (int i = 0; i < 2000 && order.size() < 2; ++i) {
        c->pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(order, "ab");
}

// What was seen of a transfer whose client was destroyed while its reply was still
// dripping in: whether its completion ran, and whether the server's reply was cut
// short by the connection closing (a transfer left running lets it run to its end).
struct Dropped {
    bool completed = false;
    bool cutShort = false;
};

// Takes the client by value because it has to destroy it partway. The server belongs to the caller
// and outlives it, so it can still report how its reply ended.
Dropped dropMidReply(LoopbackHttpServer& server, std::unique_ptr<HttpClient> client) {
    LoopbackReply slow = LoopbackReply::text(std::string(24 * 1024, 'x'));  // some 1.2 s of drips
    slow.dripBytes = 1024;
    slow.dripEvery = 50ms;
    server.on("/slow", slow);
    const auto completed = std::make_shared<bool>(false);  // outlives a client that calls back late
    client->get(server.url("/slow"), [completed](HttpResponse) { *completed = true; });
    const auto begun = std::chrono::steady_clock::now() + 5s;
    // The client must be pumped until the request reaches the server; dropped earlier, it might
    // have no reply to cut short.
    while (server.requests("/slow") == 0 && std::chrono::steady_clock::now() < begun) {
        client->pump();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(server.requests("/slow"), 1);
    // About 50 ms of pumping against a reply of 24 pieces, 50 ms apart, leaves most of the body
    // still to come when the client goes.
    for (int i = 0; i < 5; ++i) {  // the first pieces of the body arrive
        client->pump();
        std::this_thread::sleep_for(10ms);
    }
    client.reset();
    // 1.5 s is longer than the 1.2 s the whole reply takes, so a transfer left running has time to
    // finish and show itself by never being cut short.
    const auto noticed = std::chrono::steady_clock::now() + 1500ms;
    while (server.cutShort("/slow") == 0 && std::chrono::steady_clock::now() < noticed)
        std::this_thread::sleep_for(10ms);
    // Read after the wait, so a completion that ran late is counted as well.
    return {*completed, server.cutShort("/slow") > 0};
}

TEST_F(HttpClientTest, DroppingTheClientDropsItsTransfers) {
    const Dropped d = dropMidReply(server, client());
    EXPECT_FALSE(d.completed);
    EXPECT_TRUE(d.cutShort) << "the reply ran on to its end: the transfer outlived its client";
}

// A client that gets dropping wrong, around the real one: `finish` runs its transfers
// to their ends (completions included) before it goes; otherwise it goes and leaves
// them running.
class BrokenDropClient final : public HttpClient {
public:
    BrokenDropClient(std::unique_ptr<HttpClient> inner, bool finish) : inner_(std::move(inner)), finish_(finish) {}
    // With finish set, pumping goes on until nothing is in flight, so the completions run from
    // inside the destructor.
    ~BrokenDropClient() override {
        if (finish_) {
            while (inner_->inFlight() > 0) {
                inner_->pump();
                std::this_thread::sleep_for(2ms);
            }
        } else {
            // The inner client is a member and would be destroyed right after this body, dropping
            // its transfers properly. Moving it into a static list keeps it and its connection
            // alive until the process ends.
            static std::vector<std::unique_ptr<HttpClient>> leftRunning;
            leftRunning.push_back(std::move(inner_));
        }
    }
    void get(std::string url, std::function<void(HttpResponse)> done) override {
        inner_->get(std::move(url), std::move(done));
    }
    void pump() override { inner_->pump(); }
    std::size_t inFlight() const override { return inner_->inFlight(); }

private:
    std::unique_ptr<HttpClient> inner_;
    bool finish_;
};

TEST_F(HttpClientTest, TheDropCheckCatchesAClientThatFinishesOrKeepsItsTransfers) {
    for (const bool finish : {true, false}) {
        SCOPED_TRACE(finish ? "finishes its transfers first" : "leaves its transfers running");
        // A fresh server each round, because dropMidReply expects exactly one request for /slow
        // and a shared one would count 2 the second time.
        LoopbackHttpServer own;
        ASSERT_TRUE(own.running()) << own.error();
        const Dropped d = dropMidReply(own, std::make_unique<BrokenDropClient>(client(), finish));
        EXPECT_FALSE(d.cutShort);
        // A client that finishes first has run the completion. One left running is no longer
        // pumped by anyone, so its reply ends whole but its completion does not run.
        EXPECT_EQ(d.completed, finish);
    }
}

// ---- HTTPS ----

class HttpsTest : public testing::Test {
protected:
    void SetUp() override {
        certificates = test::makeTestCertificates(dir.path());
        // Skipping here also skips the test body, so a machine where openssl cannot do this
        // reports the tests as skipped, not failed.
        if (!certificates.ok()) GTEST_SKIP() << "openssl could not make test certificates: " << certificates.error;
        std::ofstream(dir.file("hello.txt")) << "over tls";
        // Built here and not with the fixture, as it needs the certificates and the folder to be
        // ready first.
        tls.emplace(dir.path(), certificates);
        ASSERT_TRUE(tls->running()) << tls->error();
    }
    // Members are destroyed in reverse order, so the folder, declared first, outlasts the server
    // that serves from it.
    test::TempFolder dir;
    test::TestCertificates certificates;
    std::optional<test::TlsFileServer> tls;
};

TEST_F(HttpsTest, AcceptedWithTheAuthorityRefusedWithoutIt) {
    const auto trusting = makeCurlHttpClient({.caFile = certificates.caFile});
    const HttpResponse good = fetch(*trusting, tls->url("/hello.txt"));
    EXPECT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.body, "over tls");

    // The same server and file as above, so the missing authority is the only difference.
    const HttpResponse stranger = fetch(*makeCurlHttpClient({}), tls->url("/hello.txt"));
    EXPECT_FALSE(stranger.ok());
    EXPECT_EQ(stranger.body, "");
    EXPECT_NE(stranger.error.find("certificate"), std::string::npos) << stranger.error;

    // The certificate is for 127.0.0.1: the same server under another name is refused.
    const HttpResponse wrongName = fetch(*trusting, tls->url("/hello.txt", "localhost"));
    EXPECT_FALSE(wrongName.ok());
    EXPECT_EQ(wrongName.body, "");
}

TEST_F(HttpsTest, ARedirectFromHttpsToPlainHttpIsNeverTaken) {
    LoopbackHttpServer plain;
    ASSERT_TRUE(plain.running()) << plain.error();
    plain.on("/x", LoopbackReply::text("in the clear"));
    // The file holds a complete reply, status line and headers included, because the server below
    // sends files as they are. That is how a file server is made to redirect.
    std::ofstream(dir.file("down")) << "HTTP/1.0 302 Found\r\nLocation: " << plain.url("/x")
                                     << "\r\nContent-Length: 0\r\n\r\n";
    test::TlsFileServer whole(dir.path(), certificates, /*wholeReplies=*/true);
    ASSERT_TRUE(whole.running()) << whole.error();
    // Leaving the host is allowed here, so the change of port cannot be the reason for refusing;
    // only the step down from https is left.
    const HttpResponse r = fetch(*makeCurlHttpClient({.redirectsLeaveHost = true, .caFile = certificates.caFile}),
                                 whole.url("/down"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("lowers https to http"), std::string::npos) << r.error;
    EXPECT_EQ(plain.requests("/x"), 0);
}

// ---- query values ----

TEST(UrlEncode, KeepsUnreservedAndEncodesTheRest) {
    // Each byte outside the unreserved set becomes % and two capital hex digits: & is 0x26 and
    // gives %26, and a two-byte UTF-8 letter gives two groups. A space is %20, not +. The row with
    // a zero byte passes its length, since a plain literal would end at that byte.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"5f1a2b3c", "5f1a2b3c"},
        {"en", "en"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"../x/y", "..%2Fx%2Fy"},
        {"#?%+", "%23%3F%25%2B"},
        {std::string("\0\n", 2), "%00%0A"},
        {"\xC3\xA7", "%C3%A7"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(urlEncode(in), out) << in;
}

}  // namespace
}  // namespace simit
