#include "text_view_json.hpp"

#include <array>
#include <vector>

namespace screen::detail {
namespace {

void AppendStrings(std::string& json, const std::vector<std::string>& texts) {
    json += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += (i == 0 ? "" : ",") + JsonString(texts[i]);
    }
    json += ']';
}

void AppendPanel(std::string& json, const TextPanel& panel) {
    json += R"({"id":)" + JsonString(panel.id) + R"(,"title":)" + JsonString(panel.title) +
            R"(,"lines":)";
    AppendStrings(json, panel.lines);
    json += R"(,"columns":)";
    AppendStrings(json, panel.columns);
    json += R"(,"rows":[)";
    for (std::size_t r = 0; r < panel.rows.size(); ++r) {
        json += r == 0 ? "" : ",";
        AppendStrings(json, panel.rows[r]);
    }
    json += R"(],"highlighted":)" + std::to_string(panel.highlighted_row) + '}';
}

}  // namespace

std::string JsonString(std::string_view text) {
    constexpr std::array<char, 16> Hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    constexpr unsigned char FirstPrintable = 0x20;
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < FirstPrintable || byte == 0x7F) {
            json += "\\u00";
            json += Hex.at(byte >> 4U);
            json += Hex.at(byte & 0xFU);
        } else {
            json += c;  // UTF-8 passes as it is
        }
    }
    return json + '"';
}

std::string TextViewJson(const TextView& text, bool waiting, std::string_view typing) {
    const auto flag = [](const char* name, bool value) {
        return std::string("\"") + name + "\":" + (value ? "true" : "false") + ",";
    };
    std::string json = "{";
    json += flag("paused", text.paused) + flag("info_shown", text.info_shown) +
            flag("magnifier", text.magnifier) + flag("help_shown", text.help_shown) +
            flag("looking_back", text.looking_back) + flag("recording", text.recording) +
            flag("waiting", waiting);
    json += R"("typing":)" + JsonString(typing) + R"(,"info":)";
    AppendStrings(json, text.info);
    json += R"(,"help":)";
    AppendStrings(json, text.help);
    json += R"(,"panels":[)";
    for (std::size_t i = 0; i < text.panels.size(); ++i) {
        json += i == 0 ? "" : ",";
        AppendPanel(json, text.panels[i]);
    }
    return json + "]}";
}

}  // namespace screen::detail
