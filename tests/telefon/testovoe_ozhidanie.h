#pragma once
// Reconnection pauses under the test's control, for the tests that drive a
// Telefon through a phone that leaves and comes back.

#include "perepodklyuchenie.h"
#include "telefon.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace vorelan::test {

// The test's clock for reconnection pauses: each pause is recorded and lasts
// until the test lets it pass (or at once, with `srazu`).
class TestovoeOzhidanie : public Ozhidanie {
public:
    explicit TestovoeOzhidanie(bool srazu = false) : srazu_(srazu) {}
    bool spat(std::chrono::seconds skolko) override
    {
        std::unique_lock l(m_);
        pauzy_.push_back(int(skolko.count()));
        cv_.notify_all();
        cv_.wait(l, [&] { return stop_ || srazu_ || otpushcheno_ >= pauzy_.size(); });
        return !stop_;
    }
    void ostanovit() override
    {
        std::lock_guard l(m_);
        stop_ = true;
        cv_.notify_all();
    }
    bool ostanovleno() override
    {
        std::lock_guard l(m_);
        return stop_;
    }
    // Waits until the n-th pause has begun, then lets it end.
    bool otpustit(size_t n, std::chrono::milliseconds srok = std::chrono::minutes(1))
    {
        std::unique_lock l(m_);
        if (!cv_.wait_for(l, srok, [&] { return pauzy_.size() >= n; }))
            return false;
        otpushcheno_ = n;
        cv_.notify_all();
        return true;
    }
    std::vector<int> pauzy()
    {
        std::lock_guard l(m_);
        return pauzy_;
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    const bool srazu_;
    size_t otpushcheno_ = 0;
    std::vector<int> pauzy_;
};

// Hands Telefon test clocks and keeps them for the test.
struct Chasy {
    std::vector<std::shared_ptr<TestovoeOzhidanie>> sozdany;
    Telefon::FabrikaOzhidaniya fabrika()
    {
        return [this] {
            sozdany.push_back(std::make_shared<TestovoeOzhidanie>());
            return sozdany.back();
        };
    }
};

} // namespace vorelan::test
