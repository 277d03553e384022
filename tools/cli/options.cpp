// SPDX-License-Identifier: MIT
#include "cli/options.h"

bool TOptionReader::Next()
{
    // The reader still stands on the option returned last, or on its separate value; only the
    // first call must not step, or argument 0 would be lost.
    if (started_)
        ++at_;
    started_ = true;
    for (; at_ < args_.size(); ++at_) {
        const std::string_view arg = args_[at_];
        if (optionsEnded_ || arg.size() < 2 || arg.front() != '-')
            operands_.push_back(arg);
        else if (arg == "--")
            optionsEnded_ = true;
        else
            return true;
    }
    return false;
}

bool TOptionReader::Takes(std::string_view name) const
{
    const std::string_view arg = args_[at_];
    // The character after the name must be '=', so "--pictures" is not taken for "--picture".
    return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

std::optional<std::string_view> TOptionReader::Value()
{
    const std::string_view arg = args_[at_];
    // Splits at the first '=', so "--picture=a=b" gives "a=b".
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos)
        return arg.substr(equals + 1);
    if (at_ + 1 == args_.size())
        return std::nullopt;
    // Stepping onto the value keeps Next() from reading it as an option or operand, even when it
    // starts with '-'.
    return args_[++at_];
}

std::string TOptionReader::Unrecognized() const { return "unrecognized option '" + std::string(args_[at_]) + "'"; }

std::string TPictureOption::Take(TOptionReader& options, std::string_view needs)
{
    if (Value)
        return "option '--picture' may be given only once";
    Value = options.Value();
    // Refuses both a missing value and the empty one of "--picture=".
    if (!Value || Value->empty())
        return "option '--picture' needs " + std::string(needs);
    return "";
}
