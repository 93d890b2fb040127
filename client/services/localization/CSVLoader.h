#pragma once
// The localisation table: lines of quote-comma-quote separated fields with a header row naming the
// language columns. No escaping exists, so a text may hold commas and quotes but never the separator.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quillmere::Services {

class CSVLoader {
public:
    static constexpr char LineSeparator = '\n';
    static constexpr std::string_view FieldSeperator = "\",\"";
    static constexpr std::string_view ResourcePath = "Localization/Localization";

    // Reads the resource and splits it. False (with a warning logged) when it cannot be read; the
    // loader is then empty and every language gets an empty dictionary.
    bool LoadCSV(std::string_view resourcePath = ResourcePath);
    // Uses ready table text instead of the resource.
    void LoadText(std::string text);

    // The column whose header field contains `columnName` (first match, the key column excluded), or -1.
    int FindColumn(std::string_view columnName) const;
    // key -> text of the named column for every line that is long enough; the first occurrence of a key wins.
    std::unordered_map<std::string, std::string> GetDictionaryValues(std::string_view columnName) const;

    std::string CSVFile;
    std::vector<std::string> Lines;
    std::vector<std::vector<std::string>> LineFields;

private:
    void Split();
};

} // namespace Quillmere::Services
