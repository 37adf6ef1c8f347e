#include "engine/core/json_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/error.h"

namespace eng {

namespace {

std::string at(int line, int column) {
    return "at line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where (line and column) `offset` is in `text`.
std::string placeOf(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return at(line, column);
}

// The offset of the first bracket beyond the nesting limit, or npos. Strings and comments
// are skipped as the parser would; anything else malformed is left to the parser.
size_t tooDeep(const std::string& text) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

Json parseJson(const std::string& text, const std::string& file) {
    if (size_t deep = tooDeep(text); deep != std::string::npos)
        throw DataError(file, "",
                        "valid JSON nested at most " + std::to_string(kMaxJsonNesting) + " deep (" +
                            placeOf(text, deep) + ")");
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        std::string msg = e.what();
        auto pos = msg.find("at line");
        throw DataError(file, "",
                        "valid JSON (" + (pos != std::string::npos ? msg.substr(pos) : msg) + ")");
    } catch (const Json::exception& e) {
        // A number beyond a double ("number overflow parsing '1e999'"): the message names
        // the token but not where it is, so find it.
        std::string msg = e.what();
        std::string where;
        auto open = msg.find('\''), close = msg.rfind('\'');
        if (open != std::string::npos && close > open) {
            size_t found = text.find(msg.substr(open + 1, close - open - 1));
            if (found != std::string::npos) where = placeOf(text, found) + ": ";
        }
        auto colon = msg.find("] ");
        throw DataError(file, "",
                        "valid JSON (" + where +
                            (colon != std::string::npos ? msg.substr(colon + 2) : msg) +
                            "; numbers must fit a double)");
    }
}

std::string readFileBytes(const std::filesystem::path& full, const std::string& nameForErrors,
                          const std::string& expected) {
    // Plain C reads: a folder or a file without permission fails here with its reason
    // instead of throwing from deep inside a stream.
    std::error_code ec;
    if (std::filesystem::is_directory(full, ec))
        throw DataError(nameForErrors, "", expected + " (it is a folder)");
    std::FILE* f = std::fopen(full.string().c_str(), "rb");
    if (!f) throw DataError(nameForErrors, "", expected + " (" + std::strerror(errno) + ")");
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    bool failed = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (failed) throw DataError(nameForErrors, "", expected + " (" + std::strerror(err) + ")");
    return bytes;
}

Json readJsonFile(const std::filesystem::path& full, const std::string& nameForErrors,
                  const std::string& expected) {
    return parseJson(readFileBytes(full, nameForErrors, expected), nameForErrors);
}

}  // namespace eng
