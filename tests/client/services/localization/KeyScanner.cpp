/*
 * Turns C++ text into tokens and picks out the string literals used as localisation keys.
 * CollectConstants and ScanSource each run a Lexer over the source, so words in comments or inside
 * literals are not taken for code. ScanSource tests every identifier twice: as a listed call,
 * through Arguments and then LiteralOf or ConstantName with Resolve, and as a key field that is
 * given a literal. To resolve constants of other files, a caller first gathers them with
 * CollectConstants and passes the map as shared. Types and scopes are not known here; matches rest
 * on names and neighbouring tokens.
 */
#include "KeyScanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Quillmere::Services::Testing {

namespace {

// Other covers numbers and character literals, which fill a place in an argument but can be
// neither a name, a bracket nor a key.
enum class TokenKind { Identifier, String, Punct, Other };

// For a String, Text is the content without quotes and prefix, and Line is where the literal
// starts.
struct Token {
    TokenKind Kind;
    std::string Text;
    int Line;
};

// The character functions are undefined for negative values, which a plain char can hold for bytes
// above 127, hence the casts.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Makes one pass with i on the next unread character. Each Skip or Read method is entered with i
// on the first character of its item, or on the quote after a prefix, and leaves it behind the
// item. Run moves the tokens out, so a Lexer serves for one call, and the text behind the view
// must outlive it.
class Lexer {
public:
    explicit Lexer(std::string_view text) : s(text) {}

    std::vector<Token> Run() {
        while (i < s.size()) {
            const char c = s[i];
            if (c == '\n') {
                ++line;
                ++i;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (s.substr(i, 2) == "//") {
                // Stops on the line feed, so that the main loop counts the line.
                while (i < s.size() && s[i] != '\n')
                    ++i;
            } else if (s.substr(i, 2) == "/*") {
                SkipBlockComment();
            } else if (c == '"') {
                ReadString();
            } else if (c == '\'') {
                SkipCharLiteral();
            } else if (IsIdentStart(c)) {
                ReadIdentifierOrPrefixedString();
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                // Numbers may hold digit separators (1'000), which must not open a character literal.
                while (i < s.size() && (IsIdentChar(s[i]) || s[i] == '\'' || s[i] == '.'))
                    ++i;
                tokens.push_back({TokenKind::Other, "0", line});
            } else {
                // One character per token: "::" arrives as two ":" and "->" as "-" and ">", which
                // is why the code below tests them in pairs.
                tokens.push_back({TokenKind::Punct, std::string(1, c), line});
                ++i;
            }
        }
        return std::move(tokens);
    }

private:
    void SkipBlockComment() {
        i += 2;
        while (i < s.size() && s.substr(i, 2) != "*/") {
            if (s[i] == '\n')
                ++line;
            ++i;
        }
        // An unclosed comment ends with the text.
        i = std::min(s.size(), i + 2);
    }

    void SkipCharLiteral() {
        ++i;
        while (i < s.size() && s[i] != '\'' && s[i] != '\n') {
            // A backslash takes the next character with it, so the literal '\'' does not end at
            // its escaped quote.
            if (s[i] == '\\')
                ++i;
            ++i;
        }
        ++i;
        tokens.push_back({TokenKind::Other, "'", line});
    }

    void ReadIdentifierOrPrefixedString() {
        const std::size_t start = i;
        while (i < s.size() && IsIdentChar(s[i]))
            ++i;
        const std::string_view word = s.substr(start, i - start);
        // A prefix counts only with a quote right behind it; otherwise a variable named u or L
        // stays an identifier. Raw strings need their own reader, since a quote inside them does
        // not end them.
        const bool stringPrefix = word == "u8" || word == "u" || word == "U" || word == "L";
        const bool rawPrefix = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
        if (i < s.size() && s[i] == '"' && rawPrefix) {
            ReadRawString();
        } else if (i < s.size() && s[i] == '"' && stringPrefix) {
            ReadString();
        } else {
            tokens.push_back({TokenKind::Identifier, std::string(word), line});
        }
    }

    void ReadString() {
        const int startLine = line;
        std::string value;
        ++i;
        while (i < s.size() && s[i] != '"' && s[i] != '\n') {
            if (s[i] == '\\' && i + 1 < s.size()) {
                const char e = s[i + 1];
                // Decodes \n and \t; other escapes give the character after the backslash. Taking
                // both characters in one step keeps an escaped quote from ending the string.
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                i += 2;
            } else {
                value += s[i++];
            }
        }
        ++i;
        tokens.push_back({TokenKind::String, std::move(value), startLine});
    }

    void ReadRawString() {
        const int startLine = line;
        ++i;
        // Text between the quote and "(" is the delimiter. For R"d(a)b)d" the closing mark is )d"
        // and the value is a)b, since the first ")" is not followed by d and a quote. Without any
        // "(" the rest of the text is skipped.
        const std::size_t open = s.find('(', i);
        if (open == std::string_view::npos) {
            i = s.size();
            return;
        }
        const std::string closing = ")" + std::string(s.substr(i, open - i)) + "\"";
        const std::size_t end = s.find(closing, open + 1);
        const std::size_t stop = end == std::string_view::npos ? s.size() : end;
        std::string value(s.substr(open + 1, stop - open - 1));
        // The main loop never sees the line feeds inside the value, so they are added here; the
        // token keeps the line it started on.
        line += static_cast<int>(std::count(value.begin(), value.end(), '\n'));
        i = end == std::string_view::npos ? s.size() : end + closing.size();
        tokens.push_back({TokenKind::String, std::move(value), startLine});
    }

    std::string_view s;
    std::size_t i = 0;
    int line = 1;
    std::vector<Token> tokens;
};

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto lower = [](std::string_view v) {
        std::string out(v);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    return lower(text).find(lower(part)) != std::string::npos;
}

// A run of tokens that consists of string literals only (adjacent literals join), else nothing.
bool LiteralOf(const std::vector<Token>& tokens, std::size_t begin, std::size_t end, std::string& value) {
    // An empty range is no literal, but the literal "" is one and gives an empty value. After a
    // false result, value may hold a partial text and must not be used.
    if (begin >= end)
        return false;
    value.clear();
    for (std::size_t k = begin; k < end; ++k) {
        if (tokens[k].Kind != TokenKind::String)
            return false;
        value += tokens[k].Text;
    }
    return true;
}

// Splits the argument list that opens at tokens[open] ("(") into [begin, end) ranges.
std::vector<std::pair<std::size_t, std::size_t>> Arguments(const std::vector<Token>& tokens, std::size_t open) {
    std::vector<std::pair<std::size_t, std::size_t>> arguments;
    int depth = 0;
    std::size_t begin = open + 1;
    // Starts on the opening bracket itself, so depth 1 means directly inside this list. In f(a,
    // g(b, c)) the inner comma is met at depth 2, which gives two arguments, not three.
    for (std::size_t k = open; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.Kind != TokenKind::Punct)
            continue;
        if (t.Text == "(" || t.Text == "[" || t.Text == "{") {
            ++depth;
        } else if (t.Text == ")" || t.Text == "]" || t.Text == "}") {
            if (--depth == 0) {
                // "()" has no arguments, while after a comma the last range is kept even when
                // empty, so positions stay true.
                if (k > begin || !arguments.empty())
                    arguments.emplace_back(begin, k);
                return arguments;
            }
        } else if (t.Text == "," && depth == 1) {
            arguments.emplace_back(begin, k);
            begin = k + 1;
        }
    }
    // The list never closed; only the arguments already ended by a comma are returned.
    return arguments;
}

bool IsPunct(const std::vector<Token>& tokens, std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].Kind == TokenKind::Punct && tokens[k].Text == text;
}

// The name before ".Call" or "->Call", or empty.
std::string Receiver(const std::vector<Token>& tokens, std::size_t call) {
    // Looks only at the token directly before the operator, so an indexed or called receiver such
    // as items[i]. gives an empty name.
    if (call >= 2 && IsPunct(tokens, call - 1, ".") && tokens[call - 2].Kind == TokenKind::Identifier)
        return tokens[call - 2].Text;
    if (call >= 3 && IsPunct(tokens, call - 1, ">") && IsPunct(tokens, call - 2, "-") &&
        tokens[call - 3].Kind == TokenKind::Identifier)
        return tokens[call - 3].Text;
    return {};
}

// Every identifier of the expression a member call is made on ("screen.timers[i]->" or
// "GetComponent<Timer>()->"), joined; empty when the call is not a member call.
std::string ReceiverExpression(const std::vector<Token>& tokens, std::size_t call) {
    std::size_t k;
    if (call >= 1 && IsPunct(tokens, call - 1, "."))
        k = call - 1;
    else if (call >= 2 && IsPunct(tokens, call - 1, ">") && IsPunct(tokens, call - 2, "-"))
        k = call - 2;
    else
        return {};
    std::string expression;
    int depth = 0;
    // Walks backwards from the member operator, over bracketed parts, to where the expression
    // begins. For screen.timers[i]-> the result is "screen timers i ", in source order because
    // each name is put in front.
    while (k-- > 0) {
        const Token& t = tokens[k];
        if (t.Kind == TokenKind::Punct) {
            if (t.Text == ")" || t.Text == "]") {
                ++depth;
            } else if (t.Text == "(" || t.Text == "[") {
                // An opening bracket without its partner belongs to the surroundings, such as the
                // "(" of an if, so the expression starts after it.
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && (t.Text == ";" || t.Text == "{" || t.Text == "}" || t.Text == "," ||
                                          t.Text == "=" || t.Text == "!" || t.Text == "&" || t.Text == "|")) {
                break;
            }
        } else if (t.Kind == TokenKind::Identifier) {
            expression.insert(0, t.Text + " ");
        }
    }
    return expression;
}

// The constant an argument names: one identifier, possibly qualified (Owner::Name gives Name); else empty.
std::string ConstantName(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    if (begin >= end || tokens[end - 1].Kind != TokenKind::Identifier)
        return {};
    // Steps over groups of three tokens: a name and two colons. Owner::Name is 4 tokens, one group
    // and the final name, so the remainder by 3 is 1. Anything else, such as a sum or a call,
    // gives an empty name.
    for (std::size_t k = begin; k + 1 < end; k += 3)
        if (tokens[k].Kind != TokenKind::Identifier || !IsPunct(tokens, k + 1, ":") || !IsPunct(tokens, k + 2, ":"))
            return {};
    return (end - begin) % 3 == 1 ? tokens[end - 1].Text : std::string();
}

// A name with several entries is ambiguous and not used: from local it falls through to shared,
// and from there to null. The pointer refers into the map and lives only as long as that entry.
const std::string* Resolve(const std::string& name, const Constants& local, const Constants& shared) {
    if (const auto found = local.find(name); found != local.end() && found->second.size() == 1)
        return &found->second.front();
    if (const auto found = shared.find(name); found != shared.end() && found->second.size() == 1)
        return &found->second.front();
    return nullptr;
}

} // namespace

// Adding a row is enough to have a call scanned. Several positions give one KeyUse for each that
// yields a key, and the last field narrows a common name such as Initialize to receivers that
// mention a timer.
const std::vector<KeyCall>& LocalizationCalls() {
    static const std::vector<KeyCall> calls = {
        {"SetKey", {0}, ""},
        {"GetLocalizedValue", {0}, ""},
        {"GetLocalizedText", {0}, ""},
        {"ShowMessageWithCloseButton", {0}, ""},
        {"ShowMessageWithOkNoButtons", {0, 1, 2}, ""},
        {"LocalizationKey", {0}, ""},
        {"LocalizedString", {0}, ""},
        // Timer::Initialize(endDateTime, onTimerEnd, remainingTimeLocalizeKey)
        {"Initialize", {2}, "timer"},
        // The screen layouts' label and button makers: KeyText(parent, name, rect, size, key) and
        // TextButton(parent, name, rect, key, onClick).
        {"KeyText", {4}, ""},
        {"TextButton", {3}, ""},
    };
    return calls;
}

const std::vector<std::string>& KeyFieldSuffixes() {
    static const std::vector<std::string> suffixes = {
        "LocalizeKey", "LocalizedKey", "LocalizationKey", "ButtonKey", "TitleKey", "BodyKey", "MessageKey"};
    return suffixes;
}

// For `const char* Name = "a" "b";` this adds "ab" under Name. Each declaration appends an entry,
// which is how Resolve can tell a name that is declared more than once.
void CollectConstants(std::string_view source, Constants& into) {
    const std::vector<Token> tokens = Lexer(source).Run();
    std::string literal;
    for (std::size_t k = 1; k + 2 < tokens.size(); ++k) {
        // A declaration: the name follows its type (an identifier or "*"); a plain assignment follows ";",
        // "{", ")" or a member access, and a comparison has a second "=".
        const bool declared = tokens[k - 1].Kind == TokenKind::Identifier || IsPunct(tokens, k - 1, "*");
        if (tokens[k].Kind != TokenKind::Identifier || !declared || !IsPunct(tokens, k + 1, "=") ||
            IsPunct(tokens, k + 2, "="))
            continue;
        std::size_t end = k + 2;
        while (end < tokens.size() && tokens[end].Kind == TokenKind::String)
            ++end;
        // The literal must be the whole initialiser: with `Name = "a" + x;` the token behind it is
        // "+", and nothing is added.
        if (end < tokens.size() && (IsPunct(tokens, end, ";") || IsPunct(tokens, end, ",")) &&
            LiteralOf(tokens, k + 2, end, literal))
            into[tokens[k].Text].push_back(literal);
    }
}

// Results come in token order. Declarations of the listed functions match by name as well, but a
// parameter such as `const std::string& key` is neither a literal nor a constant's name and adds
// nothing.
std::vector<KeyUse> ScanSource(std::string_view source, const std::string& file, const Constants& shared) {
    const std::vector<Token> tokens = Lexer(source).Run();
    Constants local;
    CollectConstants(source, local);
    std::vector<KeyUse> uses;
    std::string literal;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        if (tokens[k].Kind != TokenKind::Identifier)
            continue;
        const std::string& name = tokens[k].Text;

        for (const KeyCall& call : LocalizationCalls()) {
            if (call.Name != name || !IsPunct(tokens, k + 1, "("))
                continue;
            if (!call.ReceiverContains.empty() &&
                !ContainsIgnoringCase(ReceiverExpression(tokens, k), call.ReceiverContains))
                continue;
            const auto arguments = Arguments(tokens, k + 1);
            for (int index : call.KeyArguments) {
                // The call may leave out trailing arguments, so a missing position is passed over.
                if (index >= static_cast<int>(arguments.size()))
                    continue;
                const auto [begin, end] = arguments[static_cast<std::size_t>(index)];
                if (LiteralOf(tokens, begin, end, literal))
                    uses.push_back({literal, file, tokens[begin].Line, name});
                else if (const std::string constant = ConstantName(tokens, begin, end); !constant.empty())
                    if (const std::string* value = Resolve(constant, local, shared))
                        uses.push_back({*value, file, tokens[begin].Line, name + " through " + constant});
            }
        }

        // A view's own key, `localize->LocalizedString.key = "..."`, counts as well as the named key fields.
        const bool keyField = std::any_of(KeyFieldSuffixes().begin(), KeyFieldSuffixes().end(),
            [&](const std::string& suffix) { return name.ends_with(suffix); }) ||
            (name == "key" && Receiver(tokens, k) == "LocalizedString");
        // Takes `TitleKey = "x"` and `TitleKey{"x"}`; the test for a second "=" leaves out
        // comparisons.
        if (keyField && k + 2 < tokens.size() && (IsPunct(tokens, k + 1, "=") || IsPunct(tokens, k + 1, "{")) &&
            !IsPunct(tokens, k + 2, "=")) {
            std::size_t end = k + 2;
            while (end < tokens.size() && tokens[end].Kind == TokenKind::String)
                ++end;
            // The closing tokens cover statements, initialiser lists and default arguments. A
            // literal that is only part of a longer expression is not recorded.
            if (end < tokens.size() && (IsPunct(tokens, end, ";") || IsPunct(tokens, end, ",") ||
                                           IsPunct(tokens, end, "}") || IsPunct(tokens, end, ")")) &&
                LiteralOf(tokens, k + 2, end, literal))
                uses.push_back({literal, file, tokens[k + 2].Line, name});
        }
    }
    return uses;
}

std::vector<std::string> SourceFilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return files;
    // Uses the error_code forms, so an unreadable folder ends the walk with the files found so far
    // instead of throwing.
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        const std::string extension = it->path().extension().string();
        if (extension == ".cpp" || extension == ".h" || extension == ".hpp")
            files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes results the same on each run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace Quillmere::Services::Testing
