/*
 * Checks the loopback server that other tests rely on, using libcurl as an independent client. The
 * fetch helper turns each request into a status, a body and a length, which are compared with what
 * was registered and with the server's own record of requests.
 */
#include "LoopbackHttpServer.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

namespace {

struct Fetched {
    long status = 0;
    std::string body;
    double length = -1; // -1 when the server sent no Content-Length
};

// Write callback for libcurl. The data has no terminating zero, so the length must be passed, and
// returning fewer bytes than were offered would abort the transfer.
size_t append(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

Fetched fetch(const std::string& url, bool head = false)
{
    Fetched result;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_NOBODY, head ? 1L : 0L);
    // Turns a server that never answers into a failed test instead of a hanging one.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    // EXPECT lets the function go on to free the handle after a failure.
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK) << url;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.length = static_cast<double>(length);
    curl_easy_cleanup(curl);
    return result;
}

TEST(LoopbackHttpServer, ServesRecordsAndFindsNormalisedTargets)
{
    tmtest::LoopbackHttpServer server;
    const std::string big(100000, 'b');
    server.serve("/dl/Valmor Tunemark.exe", big);
    server.serve("/exact//x.xml", "exact");
    server.serve("/x.xml", "normal");
    server.serve("/nolength", tmtest::LoopbackHttpServer::Response { 200, "stream", false, "text/plain" });

    // An exact path wins; otherwise the query is dropped and repeated slashes are folded.
    // "/other//x.xml" becomes "/other/x.xml", which nobody registered, hence 404.
    const struct {
        std::string target;
        long status;
        std::string body;
    } cases[] = {
        { "/dl/Valmor%20Tunemark.exe", 200, big },
        { "//dl//Valmor%20Tunemark.exe?x=1", 200, big },
        { "/exact//x.xml", 200, "exact" },
        { "/other//x.xml", 404, "Not Found" },
        { "//x.xml", 200, "normal" },
    };
    for (const auto& c : cases) {
        const Fetched got = fetch(server.baseUrl() + c.target);
        EXPECT_EQ(got.status, c.status) << c.target;
        EXPECT_EQ(got.body, c.body) << c.target;
    }
    const Fetched stream = fetch(server.baseUrl() + "/nolength");
    EXPECT_EQ(stream.body, "stream");
    EXPECT_EQ(stream.length, -1);
    const Fetched head = fetch(server.baseUrl() + "/x.xml", true);
    EXPECT_EQ(head.status, 200);
    EXPECT_TRUE(head.body.empty());

    const auto paths = server.requestPaths();
    // Five cases, the stream and the HEAD request. Targets are recorded as sent, before any
    // folding.
    ASSERT_EQ(paths.size(), 7u);
    EXPECT_EQ(paths[0], "/dl/Valmor%20Tunemark.exe");
    EXPECT_EQ(paths[1], "//dl//Valmor%20Tunemark.exe?x=1");
    EXPECT_EQ(server.requestCount(), 7u);
}

TEST(LoopbackHttpServer, StopsWhenDestroyed)
{
    // Held by pointer so that the test decides when the destructor runs.
    auto server = std::make_unique<tmtest::LoopbackHttpServer>();
    EXPECT_NE(server->port(), 0);
    EXPECT_EQ(server->baseUrl(), "http://127.0.0.1:" + std::to_string(server->port()));
    server.reset(); // joins its thread; would hang the test if the loop ignored the stop request
    SUCCEED();
}

} // namespace
