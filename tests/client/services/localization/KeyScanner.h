#pragma once
// Finds the literal localisation keys in C++ source text: the string literals passed at known argument
// positions of the lookup calls (directly, or through a named constant declared with a literal), and
// literals given to fields whose names mark them as keys.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Services::Testing {

struct KeyCall {
    std::string Name;
    // Zero-based positions of the arguments that are keys when they are string literals.
    std::vector<int> KeyArguments;
    // When not empty, the call counts only on a receiver whose expression names this text (any case).
    std::string ReceiverContains;
};

struct KeyUse {
    std::string Key;
    std::string File;
    int Line = 0;
    std::string Call;
};

// Named constants declared with a string literal (`constexpr const char* Name = "text";`): name -> every
// literal some declaration of that name holds.
using Constants = std::map<std::string, std::vector<std::string>>;

// The calls and field-name endings through which the client passes literal keys.
const std::vector<KeyCall>& LocalizationCalls();
const std::vector<std::string>& KeyFieldSuffixes();

// The constants declared in one source text, added to `into`.
void CollectConstants(std::string_view source, Constants& into);

// A key argument that is a constant resolves through the constants of its own source first, then through
// `shared` (the constants of every scanned file) when only one literal goes by that name there.
std::vector<KeyUse> ScanSource(std::string_view source, const std::string& file, const Constants& shared = {});

// Every .cpp, .h and .hpp below `folder`, sorted; an absent folder gives none.
std::vector<std::string> SourceFilesUnder(const std::string& folder);

} // namespace Quillmere::Services::Testing
