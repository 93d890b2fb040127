#include "client/services/localization/CSVLoader.h"

#include "client/services/localization/TextResources.h"
#include "client/services/localization/TextRules.h"
#include "engine/support/Log.h"

namespace Quillmere::Services {

namespace {

std::string_view TrimLine(std::string_view line) {
    line = TrimWhiteSpace(line);
    // One quote at each end opens and closes the row. Taking more would eat the quotes of an empty first
    // or last field ("k","a","" would read its last text as `",`).
    if (!line.empty() && line.front() == '"')
        line.remove_prefix(1);
    if (!line.empty() && line.back() == '"')
        line.remove_suffix(1);
    return line;
}

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(CSVLoader::FieldSeperator, start);
        if (at == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, at - start));
        start = at + CSVLoader::FieldSeperator.size();
    }
}

} // namespace

bool CSVLoader::LoadCSV(std::string_view resourcePath) {
    auto text = TextResources::Read(resourcePath);
    if (!text) {
        Log::Warning("Localization table \"" + std::string(resourcePath) +
                     "\" could not be read: " + ResourceErrorName(text.Error()));
        LoadText({});
        return false;
    }
    LoadText(std::move(*text));
    return true;
}

void CSVLoader::LoadText(std::string text) {
    CSVFile = std::move(text);
    Split();
}

void CSVLoader::Split() {
    Lines.clear();
    LineFields.clear();
    std::string_view rest = CSVFile;
    // A byte-order mark would otherwise become part of the header's first field.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    if (rest.empty())
        return;
    for (;;) {
        const std::size_t end = rest.find(LineSeparator);
        const std::string_view line = TrimLine(rest.substr(0, end));
        Lines.emplace_back(line);
        LineFields.push_back(SplitFields(line));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
}

int CSVLoader::FindColumn(std::string_view columnName) const {
    if (LineFields.empty() || columnName.empty())
        return -1;
    const auto& header = LineFields.front();
    // Column 0 is always the key, even when its header word happens to contain a language name.
    for (std::size_t i = 1; i < header.size(); ++i)
        if (header[i].find(columnName) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

std::unordered_map<std::string, std::string> CSVLoader::GetDictionaryValues(std::string_view columnName) const {
    std::unordered_map<std::string, std::string> values;
    const int column = FindColumn(columnName);
    if (column < 0)
        return values;
    for (const auto& fields : LineFields) {
        if (static_cast<int>(fields.size()) <= column)
            continue;
        values.try_emplace(fields[0], fields[static_cast<std::size_t>(column)]);
    }
    return values;
}

} // namespace Quillmere::Services
