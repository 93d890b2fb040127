#pragma once
// The job of one startup request: an action with an identity, so that the queue can tell its entries
// apart. Copies of one job compare equal; jobs made separately never do, even from the same code.

#include <functional>
#include <memory>
#include <utility>

namespace Quillmere::Account {

class StartupJob {
public:
    StartupJob() = default;
    explicit StartupJob(std::function<void()> run)
        : run(std::make_shared<const std::function<void()>>(std::move(run))) {}

    void operator()() const {
        if (run && *run)
            (*run)();
    }
    explicit operator bool() const { return run && *run; }

    friend bool operator==(const StartupJob& a, const StartupJob& b) { return a.run == b.run; }

private:
    std::shared_ptr<const std::function<void()>> run;
};

} // namespace Quillmere::Account
