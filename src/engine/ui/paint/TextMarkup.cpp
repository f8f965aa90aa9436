/*
 * Turns tagged text into plain text plus style runs, and escapes text so that it survives that
 * reading. One pass copies literal characters; a recognised tag changes the open bold count or the
 * colour stack, then closes the current run. Run offsets are bytes into `plain`, not into the
 * tagged input.
 */
#include "engine/ui/paint/TextMarkup.h"

namespace ostras {

void ParseMarkup(std::string_view text, std::string& plain, std::vector<MarkupRun>& runs) {
    plain.clear();
    runs.clear();
    std::vector<Color> colors;
    int bold = 0;
    auto style = [&]() {
        return MarkupRun{.bold = bold > 0, .color = colors.empty() ? std::nullopt : std::optional(colors.back())};
    };
    MarkupRun run = style();
    // Ends the run at the text written so far and starts the next in the new style. Tags with
    // nothing between them leave no empty run.
    auto restyle = [&]() {
        run.end = plain.size();
        if (run.end > run.start) runs.push_back(run);
        run = style();
        run.start = plain.size();
    };

    size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '<' || text[at + 1] == '\\')) {
            plain += text[at + 1];
            at += 2;
            continue;
        }
        if (c != '<') {
            plain += c;
            ++at;
            continue;
        }
        std::string_view rest = text.substr(at);
        size_t close = rest.find('>');
        std::string_view tag = close == std::string_view::npos ? std::string_view() : rest.substr(0, close + 1);
        if (tag == "<b>") {
            ++bold;
        } else if (tag == "</b>" && bold > 0) {
            --bold;
        } else if (tag == "</color>" && !colors.empty()) {
            colors.pop_back();
        } else if (tag.starts_with("<color=#") && tag.size() > 9) {
            // For "<color=#FF0000>", 15 characters long, this takes 7 from the 7th: "#FF0000".
            std::optional<Color> color = Color::Parse(tag.substr(7, tag.size() - 8));
            if (!color) {
                plain += c;
                ++at;
                continue;
            }
            colors.push_back(*color);
        } else {
            plain += c;
            ++at;
            continue;
        }
        at += tag.size();
        restyle();
    }
    run.end = plain.size();
    // Even empty text yields one run, so `runs` is never empty.
    if (run.end > run.start || runs.empty()) runs.push_back(run);
}

std::string EscapeMarkup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '<' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace ostras
