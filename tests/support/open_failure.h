// SPDX-License-Identifier: MIT
// The system's reason the shared file reader gives for a file it cannot open
// ("No such file or directory" here, other words on other systems), which the
// tools show as it is.
#pragma once

#include "platform/files/errors.h"
#include "platform/files/whole_file.h"

#include <string>

inline std::string OpenFailure(const std::string& name)
{
    try {
        TInputFile file(name);
    } catch (const EFileOpenError& error) {
        return error.Reason();
    }
    return "opened";
}
