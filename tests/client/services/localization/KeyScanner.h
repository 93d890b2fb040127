#pragma once
// Finds the literal localisation keys in C++ source text: the string literals passed at known argument
// positions of the lookup calls, and literals given to fields whose names mark them as keys.

#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Services::Testing {

struct KeyCall {
    std::string Name;
    // Zero-based positions of the arguments that are keys when they are string literals.
    std::vector<int> KeyArguments;
    // When not empty, the call counts only on a receiver whose name contains this text (any case).
    std::string ReceiverContains;
};

struct KeyUse {
    std::string Key;
    std::string File;
    int Line = 0;
    std::string Call;
};

// The calls and field-name endings through which the client passes literal keys.
const std::vector<KeyCall>& LocalizationCalls();
const std::vector<std::string>& KeyFieldSuffixes();

std::vector<KeyUse> ScanSource(std::string_view source, const std::string& file);

// Every .cpp, .h and .hpp below `folder`, sorted; an absent folder gives none.
std::vector<std::string> SourceFilesUnder(const std::string& folder);

} // namespace Quillmere::Services::Testing
