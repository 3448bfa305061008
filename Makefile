# Quick start:
#   make run FILE=/path/to/file   scan a file with the shipped database
#   make test                     install what is missing, build both builds, run every test
.PHONY: all deps native windows test test-native test-windows run gui bench fuzz clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
NATIVE := build
WINDOWS := build-win

all: native windows

deps:
	@scripts/install-deps

native: deps
	cmake -S . -B $(NATIVE) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(NATIVE) -j $(JOBS)

# The Windows build takes the shipped database from the native build (same format).
windows: native
	cmake -S . -B $(WINDOWS) -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
	  -DVANTOREL_HOST_DATABASE=$(CURDIR)/$(NATIVE)/bin/vantorel.mvt >/dev/null
	cmake --build $(WINDOWS) -j $(JOBS)

test-native: native
	cd $(NATIVE) && ctest --output-on-failure -j $(JOBS) --timeout 900

test-windows: windows
	scripts/run-wine-tests $(WINDOWS)

test: test-native test-windows

# The main job: scan FILE with the shipped database.
run: native
	@test -n "$(FILE)" || { echo "usage: make run FILE=path/to/file" >&2; exit 2; }
	$(NATIVE)/bin/vantorel scan "$(FILE)"

clean:
	rm -rf $(NATIVE) $(WINDOWS)

# make gui FILE=path: the Windows program under Wine (on a virtual display when there
# is none), with the Russian locale its texts are written for; FILE is scanned at once.
gui: windows
	@export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8; \
	set -- $(WINDOWS)/bin/vantorel.exe $(if $(FILE),"$(abspath $(FILE))"); \
	if [ -n "$$DISPLAY" ]; then sh -c '$(GUI_RUN)' gui "$$@"; \
	else xvfb-run -a -s "-screen 0 1024x768x24" sh -c '$(GUI_RUN)' gui "$$@"; fi
# Inside the display: the file's path as Wine names it, then the program.
GUI_RUN = exe="$$1"; shift; [ $$\# -eq 0 ] || set -- "$$(winepath -w "$$1" 2>/dev/null)"; exec wine "$$exe" "$$@"
