# SPDX-License-Identifier: MIT
# The test command's phases and what each one needs first, for make:
#   make -f scripts/test.mk -j N --output-sync=target TABLE=FILE [TREE...]
# which scripts/test.sh runs. Each tree is a target (main, windows, deb, web,
# asan; all of them by default) made of its phases, and each phase a target of
# its own that scripts/phase.sh runs, timing it into the table FILE. make runs
# as many phases side by side as -j allows, taking those that are ready in the
# order of `trees`. Once a phase has failed it starts no other, so a fault in
# the main tree's tests ends the run as soon as the phases under way have
# ended.
#
# The main tree is built first, alone: its tests show a fault soonest, and
# the Debian packages are made from it. The other trees' tests mostly wait on
# wine, Chromium and X servers, which the compiling beside them fills; the
# Windows tree's come first, as they wait longest, and the sanitizers' last,
# as their fuzzing keeps the cores busy to the end.

scripts := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))
build := $(abspath $(scripts)/../build)
TABLE ?= /dev/null
FUZZ_SECONDS ?= 30
export FUZZ_SECONDS
phase = @$(scripts)/phase.sh $(TABLE)

trees := main windows deb web asan
phases := main-build main-test windows-build windows-test deb-build deb-test web-build web-test \
	asan-build asan-test asan-fuzz
.PHONY: all $(trees) $(phases)

all: $(trees)
main: main-test
windows: windows-test
deb: deb-test
web: web-test
asan: asan-test asan-fuzz

# g++ with the Debian packages' flags: unit, window and real-window tests.
main-build:
	$(phase) "build: main" $(scripts)/test-main.sh build
main-test: main-build
	$(phase) "tests: main" $(scripts)/test-main.sh test

# The MinGW-w64 cross build, and its tests under wine.
windows-build: main-build
	$(phase) "build: windows" $(scripts)/test-windows.sh build
windows-test: windows-build
	$(phase) "tests: windows" $(scripts)/test-windows.sh test

# The Debian packages made from the main tree, linted, unpacked and started.
deb-build: main-build
	$(phase) "build: deb" $(scripts)/package-deb.sh $(build)/deb $(build)/main
deb-test: deb-build
	$(phase) "tests: deb" $(scripts)/test-package.sh $(build)/deb

# Emscripten, and the tests under node and in headless Chromium.
web-build: main-build
	$(phase) "build: web" $(scripts)/test-web.sh build
web-test: web-build
	$(phase) "tests: web" $(scripts)/test-web.sh test

# clang with AddressSanitizer and UndefinedBehaviorSanitizer: the tests, then
# the libFuzzer targets.
asan-build: main-build
	$(phase) "build: asan" $(scripts)/test-asan.sh build
asan-test: asan-build
	$(phase) "tests: asan" $(scripts)/test-asan.sh test
asan-fuzz: asan-build
	$(phase) "fuzz: asan, $(FUZZ_SECONDS) s each" $(scripts)/test-asan.sh fuzz
