#pragma once
// An unbounded first-in first-out channel between threads.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace vorelan {

template <class T>
class Kanal {
public:
    // False once the channel is closed.
    bool otpravit(T v)
    {
        {
            std::lock_guard l(m_);
            if (zakryt_)
                return false;
            ochered_.push_back(std::move(v));
        }
        cv_.notify_one();
        return true;
    }

    // Waits for the next value; nothing once the channel is closed and empty.
    std::optional<T> poluchit()
    {
        std::unique_lock l(m_);
        cv_.wait(l, [&] { return !ochered_.empty() || zakryt_; });
        return vzyat();
    }

    // As poluchit, but gives up after the time (monotonic clock).
    std::optional<T> poluchit_do(std::chrono::steady_clock::duration srok)
    {
        std::unique_lock l(m_);
        cv_.wait_for(l, srok, [&] { return !ochered_.empty() || zakryt_; });
        return vzyat();
    }

    // Drops every value waiting in the channel.
    void ochistit()
    {
        std::lock_guard l(m_);
        ochered_.clear();
    }

    // Values already sent can still be taken; nothing new gets in.
    void zakryt()
    {
        {
            std::lock_guard l(m_);
            zakryt_ = true;
        }
        cv_.notify_all();
    }

private:
    std::optional<T> vzyat()
    {
        if (ochered_.empty())
            return std::nullopt;
        T v = std::move(ochered_.front());
        ochered_.pop_front();
        return v;
    }

    std::mutex m_;
    std::condition_variable cv_;
    std::deque<T> ochered_;
    bool zakryt_ = false;
};

} // namespace vorelan
