// SPDX-License-Identifier: MIT
// The compiled GoogleTest headers that the test programs share are made with this file.
