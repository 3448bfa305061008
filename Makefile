# Quick start:
#   make run FILE=/path/to/file   scan a file with the shipped database
#   make test                     install what is missing, build both builds, run every test
.PHONY: skins all deps native python windows test test-native test-windows test-clang run gui bench bench-gui fuzz \
  clean install dist deb test-dist

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
NATIVE := build
WINDOWS := build-win
CLANG := build-clang
# Every build made here treats a compiler warning as an error, as CI does (.ci/run);
# make WERROR=OFF to see them all at once instead. A plain cmake build leaves it off.
WERROR ?= ON

all: native windows

deps:
	@scripts/install-deps

# The native build includes the Python package (build/python/vantorel, importable with
# PYTHONPATH=build/python) and its tests.
native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_PYTHON=ON -DVANTOREL_WERROR=$(WERROR) >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

python: native
	@echo "the package is in $(NATIVE)/python: PYTHONPATH=$(NATIVE)/python python3 -c 'import vantorel'"

# The Windows build takes the shipped database from the native build (same format).
windows: native
	cmake -S . -B $(WINDOWS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DVANTOREL_HOST_DATABASE=$(CURDIR)/$(NATIVE)/bin/vantorel.mvt -DVANTOREL_WERROR=$(WERROR) >/dev/null
	cmake --build $(WINDOWS) -j $(JOBS)

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS) --timeout 900

test-windows: windows
	scripts/run-wine-tests $(WINDOWS)

# The core and its unit tests built with clang++ as well, so the code stays portable
# C++ rather than what one compiler accepts.
test-clang: deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_WERROR=$(WERROR) >/dev/null
	cmake --build $(CLANG) -j $(JOBS) --target vantorel_tests
	cd $(CLANG)/tests && ./vantorel_tests

test: test-native test-windows test-clang test-sanitize

# Releases. VERSION is the project version in CMakeLists.txt, the one place it is written.
# make dist: dist/vantorel-VERSION-win32.zip and dist/vantorel-VERSION-linux-x86_64.tar.gz
# (reproducible); make deb: dist/vantorel_VERSION_amd64.deb; make test-dist checks all
# three from what they ship (CI runs it); make install PREFIX=DIR installs the native
# build.
VERSION := $(shell sed -n 's/^project.vantorel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DIST := dist
PREFIX ?= /usr/local
dist: windows
	scripts/make-dist $(VERSION) $(NATIVE) $(WINDOWS) $(DIST)
deb: native
	scripts/make-deb $(VERSION) $(NATIVE) $(DIST)
test-dist: dist deb
	tests/dist/check-artifacts $(VERSION) $(DIST) $(NATIVE) $(WINDOWS)
install: native
	cmake --install $(NATIVE) --prefix $(PREFIX)

# The main job: scan FILE with the shipped database.
run: native
	@test -n "$(FILE)" || { echo "usage: make run FILE=path/to/file" >&2; exit 2; }
	$(NATIVE)/bin/vantorel scan "$(FILE)"

# The native suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# unit tests (the scan worker and the parallel scan among them) and the command line's
# tests (scan -j) under ThreadSanitizer; any report fails the run. The killed-save test
# forks, which ThreadSanitizer does not take well, and starts no thread of its own: it
# runs in the other builds.
.PHONY: test-sanitize
ASAN := build-asan
TSAN := build-tsan
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
test-sanitize: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_SANITIZE=ON -DVANTOREL_WERROR=$(WERROR) >/dev/null
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_TSAN=ON -DVANTOREL_WERROR=$(WERROR) >/dev/null
	cmake --build $(TSAN) -j $(JOBS) --target vantorel_tests vantorel_cli_tests
	$(SANITIZER_ENV) $(TSAN)/tests/vantorel_tests --gtest_filter='-SaveInterrupted.*'
	$(SANITIZER_ENV) $(TSAN)/tests/cli/vantorel_cli_tests

# libFuzzer: each target in tests/fuzz for SECONDS seconds (default 60), one after the
# other, with clang, ASan and UBSan. New inputs collect in $(FUZZER)/corpus-TARGET (the
# committed corpus is read, never changed); a finding stops the run and is written to
# $(FUZZER)/crash-TARGET-*. Add a finding to tests/fuzz/corpus/TARGET once it is fixed.
FUZZER := build-libfuzzer
FUZZ_TARGETS := database pe gif definitions scan elf macho
SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZER) -DVANTOREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZER) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZER)/corpus-$$t; \
	  dict=; test -f tests/fuzz/$$t.dict && dict=-dict=tests/fuzz/$$t.dict; \
	  echo "fuzz_$$t: $(SECONDS) s"; \
	  $(FUZZER)/tests/fuzz/fuzz_$$t -max_total_time=$(SECONDS) -timeout=30 -print_final_stats=1 $$dict \
	    -artifact_prefix=$(FUZZER)/crash-$$t- $(FUZZER)/corpus-$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The scan benchmark (a few minutes): corpora and databases under a temporary folder,
# then some 75,000 real files of the system against YARA; the tables on standard
# output and in $(NATIVE)/bench-results.md. A Windows build in
# $(WINDOWS), when there is one, also runs the stress case under Wine.
bench: native
	WINDOWS_BUILD=$(WINDOWS) bench/run-bench $(NATIVE)

# The findings' chance model measured (about fifteen minutes, a few GiB of a tmpfs at a
# time): 1,000 word-shuffled real binaries and 1,000 random files of 1 to 512 MiB must
# show no table in 999 of 1,000, and every table an exact-run YARA search finds in the
# compression libraries, libcrypto and the Wine DLLs must be reported; then the cost of
# both byte orders and of the findings. Figures in docs/findings.md and bench/RESULTS.md.
.PHONY: validate-findings
validate-findings: native
	scripts/validate-findings $(NATIVE)/bin/vantorel data
	$(NATIVE)/bin/vantorel-findings-bench $(NATIVE)/bin/vantorel.mvt /usr/lib/x86_64-linux-gnu/libcrypto.so.3

# The GUI benchmark under Wine (under a minute): the real program shows detail views of
# 2,909 to ten million hits and goes back to the summary, while another thread times
# the dialog's answers; the table on standard output and in $(WINDOWS)/gui-bench-results.md.
bench-gui: windows
	bench/run-gui-bench $(WINDOWS)

clean:
	rm -rf $(NATIVE) $(WINDOWS) $(CLANG)
	rm -rf $(ASAN) $(TSAN) $(FUZZER) $(DIST)

# make gui FILE=path: the Windows program under Wine (on a virtual display when there
# is none), with the Russian locale its texts are written for; FILE is scanned at once.
gui: windows
	@export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8; \
	set -- $(WINDOWS)/bin/vantorel.exe $(if $(FILE),"$(abspath $(FILE))"); \
	if [ -n "$$DISPLAY" ]; then sh -c '$(GUI_RUN)' gui "$$@"; \
	else xvfb-run -a -s "-screen 0 1024x768x24" sh -c '$(GUI_RUN)' gui "$$@"; fi
# Inside the display: the file's path as Wine names it, then the program.
GUI_RUN = exe="$$1"; shift; [ $$\# -eq 0 ] || set -- "$$(winepath -w "$$1" 2>/dev/null)"; exec wine "$$exe" "$$@"

# make skins: redraw resources/*.gif from tools/skin_images (committed; not part of a build).
skins: native
	cmake --build $(NATIVE) --target skin_images
