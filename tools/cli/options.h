// SPDX-License-Identifier: MIT
// Reading a command line the way both programs read theirs: options and
// operands in any order, "--" ending the options, "-" an operand, and a value
// either joined ("--name=VALUE") or as the next argument ("--name VALUE").
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TOptionReader {
public:
    explicit TOptionReader(std::span<const std::string_view> args) : args_(args) {}

    // Moves to the next option, setting operands aside on the way; false once
    // the arguments are all read.
    bool Next();

    // The option is exactly `name`, which takes no value.
    bool Is(std::string_view name) const { return args_[at_] == name; }
    // The option is `name`, which takes a value, in either form.
    bool Takes(std::string_view name) const;
    // The value of the option that Takes(); none when it was the last argument.
    std::optional<std::string_view> Value();

    // Why the option is refused when it is none of the program's.
    std::string Unrecognized() const;

    // The arguments that are no options, in their order.
    const std::vector<std::string_view>& Operands() const { return operands_; }

private:
    std::span<const std::string_view> args_;
    std::size_t at_ = 0;
    bool started_ = false;
    bool optionsEnded_ = false;
    std::vector<std::string_view> operands_;
};

// --picture PICTURE, which may be given once.
struct TPictureOption {
    std::optional<std::string_view> Value;

    // Takes the value of the option the reader stands on; "" or why it is
    // refused. `needs` says what the option needs when it has no value.
    std::string Take(TOptionReader& options, std::string_view needs);
};
