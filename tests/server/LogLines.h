#pragma once
// Every line the log writes while it lives, for tests that check what the server said.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Server::Testing {

class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> Lines();
    // The lines that start with the text.
    int Count(std::string_view start);

private:
    int sink = 0;
    std::mutex mutex;
    std::vector<std::string> lines;
};

} // namespace Quillmere::Server::Testing
