/*
 * Reads an RTF file back as paragraphs by running unrtf with a custom output format and parsing
 * its text. OutputParser walks the output once, keeping a stack of open fonts, a stack of sizes
 * and a bold depth. Each <p> turns the collected text into a paragraph that takes the innermost
 * font and size then open, and is bold while the depth is positive. readRtf checks for the
 * program, runs it and passes its output to the parser. describe prints paragraphs for a failing
 * comparison.
 */
#include "support/RtfReader.h"

#include "base/Utf8.h"
#include "support/ChildProcess.h"

#include <charconv>
#include <stdexcept>

namespace {

// unrtf writes, in the output format tests/support/unrtf/check.conf defines, <f name> </f>,
// <s points> </s> and <b> </b> around text whose format changes, <p> at the end of each
// paragraph, &#N; for every character beyond ASCII, &lt; &gt; &amp;, and <!-- comments -->.
class OutputParser {
public:
    explicit OutputParser(const std::string& output) : in_(output) {}

    std::vector<ReadParagraph> parse() {
        while (pos_ < in_.size()) {
            if (take("<!--")) {
                const size_t end = in_.find("-->", pos_);
                // An unclosed comment swallows the rest of the output instead of failing.
                pos_ = end == std::string::npos ? in_.size() : end + 3;
            } else if (in_[pos_] == '<') {
                tag();
            } else if (in_[pos_] == '&') {
                entity();
            } else if (in_[pos_] == '\n' || in_[pos_] == '\r') {
                // Line breaks in the output never reach a paragraph's text.
                ++pos_;
            } else {
                text_ += in_[pos_++];
            }
        }
        // Every run of text must be closed by a <p>, so anything left over is treated as misread
        // output.
        if (!text_.empty())
            fail("text after the last paragraph: " + text_);
        return paragraphs_;
    }

private:
    bool take(const std::string& word) {
        if (in_.compare(pos_, word.size(), word) != 0)
            return false;
        pos_ += word.size();
        return true;
    }

    // For an unknown tag or entity, pos_ has already moved past it, so the offset in the message
    // points just after the offending item.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("unrtf output not understood at " + std::to_string(pos_) + ": " +
                                 what);
    }

    void tag() {
        const size_t end = in_.find('>', pos_);
        if (end == std::string::npos)
            fail("unclosed tag");
        const std::string tag = in_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (tag == "p") {
            // When no font or size is open, the paragraph gets an empty font and size 0. For
            // example, <f Arial Cyr><s 10>text<p> gives {"text", "Arial Cyr", 10, false}.
            paragraphs_.push_back({text_, fonts_.empty() ? "" : fonts_.back(),
                                   sizes_.empty() ? 0 : sizes_.back(), bold_ > 0});
            text_.clear();
        } else if (tag == "b") {
            ++bold_;
        } else if (tag == "/b") {
            // Bold is a count rather than a flag, so nested <b> tags stay bold until the outermost
            // one closes.
            --bold_;
        } else if (tag.rfind("f ", 0) == 0) {
            fonts_.push_back(tag.substr(2));
        } else if (tag == "/f" && !fonts_.empty()) {
            fonts_.pop_back();
        } else if (tag.rfind("s ", 0) == 0) {
            // std::stoi throws std::invalid_argument, not std::runtime_error, when the size is not
            // numeric.
            sizes_.push_back(std::stoi(tag.substr(2)));
        } else if (tag == "/s" && !sizes_.empty()) {
            sizes_.pop_back();
        } else {
            fail("tag <" + tag + ">");
        }
    }

    void entity() {
        const size_t end = in_.find(';', pos_);
        if (end == std::string::npos)
            fail("unclosed entity");
        const std::string name = in_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (name == "lt") {
            text_ += '<';
        } else if (name == "gt") {
            text_ += '>';
        } else if (name == "amp") {
            text_ += '&';
        } else if (name.size() > 1 && name[0] == '#') {
            unsigned code = 0;
            // from_chars must consume every character after '#'. So &#1041; appends code point
            // 1041 (U+0411), while &#12x; fails.
            const auto [last, ec] =
                std::from_chars(name.data() + 1, name.data() + name.size(), code);
            if (ec != std::errc() || last != name.data() + name.size())
                fail("entity &" + name + ";");
            utf8::append(text_, static_cast<char32_t>(code));
        } else {
            fail("entity &" + name + ";");
        }
    }

    // This is a reference to the caller's string, so the output must outlive the parser, as the
    // temporary in readRtf does.
    const std::string& in_;
    size_t pos_ = 0;
    std::string text_;
    std::vector<std::string> fonts_;
    std::vector<int> sizes_;
    int bold_ = 0;
    std::vector<ReadParagraph> paragraphs_;
};

} // namespace

std::vector<ReadParagraph> readRtf(const std::filesystem::path& file) {
    const std::string program = VINTOR_UNRTF;
    // An empty program path is treated as not installed, the same as a path that does not exist.
    if (program.empty() || !std::filesystem::exists(program))
        throw std::runtime_error("unrtf is not installed (Debian package unrtf)");
    const ProcessResult run =
        runProcess(program, {"-P", VINTOR_UNRTF_FORMATS, "-t", "check", file.string()});
    if (run.exitCode != 0)
        throw std::runtime_error("unrtf failed on " + file.string() + ": " + run.err);
    return OutputParser(run.out).parse();
}

std::string describe(const std::vector<ReadParagraph>& paragraphs) {
    std::string out;
    for (const ReadParagraph& p : paragraphs)
        out +=
            "[" + p.font + " " + std::to_string(p.size) + (p.bold ? " b] " : "] ") + p.text + "\n";
    return out;
}
