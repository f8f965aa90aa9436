/*
 * Checks how a reply settles and how a request's timeout is made usable. Copies of a reply share
 * one state: an outcome given through one shows in the others, and the first outcome is final.
 */
#include "engine/services/Http.h"

#include <cmath>

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(HttpReply, AStatusDecidesTheResultAndTheFirstOutcomeStays) {
    struct Case {
        int status;
        HttpResult result;
        const char* error;
    };
    // The rows sit at the edges: 299 is still a success, 304 already an error, and 0 and 1000 are
    // no valid status at all.
    for (auto [status, result, error] : {Case{200, HttpResult::Success, ""},
                                         {204, HttpResult::Success, ""},
                                         {299, HttpResult::Success, ""},
                                         {304, HttpResult::HttpError, "HTTP 304"},
                                         {409, HttpResult::HttpError, "HTTP 409"},
                                         {503, HttpResult::HttpError, "HTTP 503"},
                                         {0, HttpResult::NoStatus, "Reply without a valid status (0)"},
                                         {1000, HttpResult::NoStatus, "Reply without a valid status (1000)"}}) {
        HttpReply reply = HttpReply::Pending();
        // Copied while still pending, so the checks below show that finishing the original reaches
        // the copy.
        HttpReply copy = reply;
        EXPECT_FALSE(copy.Done());
        EXPECT_EQ(copy.Result(), HttpResult::InProgress);
        reply.Finish(status, "body");
        EXPECT_TRUE(copy.Done()) << status;
        EXPECT_EQ(copy.Result(), result) << status;
        EXPECT_EQ(copy.Error(), error) << status;
        // An HTTP error keeps its body, which may explain the refusal; without a valid status the
        // body is dropped.
        EXPECT_EQ(copy.Text(), result == HttpResult::NoStatus ? "" : "body") << status;

        // Neither a cancel through the copy nor a second status through the original may change
        // what is settled.
        copy.Cancel();
        reply.Finish(201, "later");
        EXPECT_EQ(reply.Result(), result) << "a later outcome is ignored";
    }

    HttpReply cancelled = HttpReply::Pending();
    cancelled.Cancel();
    cancelled.Finish(200, "too late");
    EXPECT_EQ(cancelled.Result(), HttpResult::NoStatus);
    EXPECT_EQ(cancelled.Error(), "Cancelled");
    EXPECT_EQ(cancelled.Text(), "");
    EXPECT_EQ(fmt::format("{} {}", cancelled.Result(), HttpResult::HttpError), "NoStatus HttpError");
}

TEST(HttpRequest, EveryTimeOutIsFinite) {
    // Zero, negative and NaN fall back to the default, while infinity and huge values are cut to
    // the longest allowed, so no request can wait forever.
    for (auto [given, applied] : {std::pair{15.0, 15.0},
                                  {0.25, 0.25},
                                  {0.0, HttpRequest::DEFAULT_TIMEOUT},
                                  {-3.0, HttpRequest::DEFAULT_TIMEOUT},
                                  {std::nan(""), HttpRequest::DEFAULT_TIMEOUT},
                                  {INFINITY, HttpRequest::LONGEST_TIMEOUT},
                                  {1e12, HttpRequest::LONGEST_TIMEOUT}})
        EXPECT_EQ(HttpRequest{.timeoutSeconds = given}.EffectiveTimeout(), applied) << given;
    // Fixes the default as a number, which the in-process timeout test relies on.
    EXPECT_EQ(HttpRequest{}.EffectiveTimeout(), 30.0);
}

} // namespace
} // namespace ostras
