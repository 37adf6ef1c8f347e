// Errors raised by engine and game code. Misuse errors name the operation; data errors
// name the file, the path inside it and what was expected.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

/// Misuse of an operation ("Already preloading"), or a none reference that was used.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A reference field that reads none was used. `field` names the field when known.
class NullReference : public Error {
public:
    explicit NullReference(const std::string& what) : Error(what) {}
};

/// Bad data: file, JSON path inside it ("/objects/3/components/0/speed") and expectation.
class DataError : public Error {
public:
    DataError(std::string file, std::string path, std::string expected)
        : Error(file + ": " + (path.empty() ? "/" : path) + ": " + expected),
          file_(std::move(file)),
          path_(std::move(path)),
          expected_(std::move(expected)) {}
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_, path_, expected_;
};

}  // namespace eng
