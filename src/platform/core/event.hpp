#pragma once
// Multicast event with subscription tokens. Handlers may subscribe or unsubscribe while it is raised;
// such changes apply to the next raise.
#include <cstdint>
#include <functional>
#include <vector>

namespace jd {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler h) {
        EventToken t = ++nextToken_;
        handlers_.push_back({t, std::move(h)});
        return t;
    }
    EventToken operator+=(Handler h) { return Subscribe(std::move(h)); }
    void Unsubscribe(EventToken t) {
        for (auto& e : handlers_)
            if (e.token == t) {
                e.token = 0;
                dirty_ = true;
            }
        if (depth_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : handlers_) e.token = 0;
        dirty_ = true;
        if (depth_ == 0) Compact();
    }
    size_t size() const {
        size_t n = 0;
        for (auto& e : handlers_) n += e.token != 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    void Invoke(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();  // handlers added while raising wait for the next raise
        try {
            for (size_t i = 0; i < n; ++i) {
                if (handlers_[i].token == 0) continue;
                Handler h = handlers_[i].fn;  // copy: the vector may grow during the call
                h(args...);
            }
        } catch (...) {
            --depth_;
            throw;
        }
        if (--depth_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        EventToken token;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }
    std::vector<Entry> handlers_;
    EventToken nextToken_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace jd
