# SPDX-License-Identifier: MIT
# `make demo` builds the program and runs the demo import, `make test` builds
# and runs the tests, `make install` and `make deb` put the program on a
# machine. Each first installs the Debian packages it needs (scripts/bootstrap).
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
BUILD_TEST = build/test
BUILD_RELEASE = build/release
BUILD_FUZZ = build/fuzz
FUZZ_SECONDS ?= 300
# The program and the files installed with it; nothing of the tests, the
# benchmarks or the screenshots.
PROGRAM_TARGETS = ambertide ambertide_data
# ccache, where it is installed, serves the compiles of every build folder.
CCACHE := $(shell command -v ccache 2>/dev/null)
LAUNCHER = $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

.PHONY: bootstrap bootstrap-test bootstrap-package bootstrap-postgres program test demo demo-pg install deb \
  release clean bench fuzz screenshots

bootstrap:
	./scripts/bootstrap
bootstrap-test:
	./scripts/bootstrap --test
bootstrap-package:
	./scripts/bootstrap --package
bootstrap-postgres:
	./scripts/bootstrap --postgres

$(BUILD_TEST)/build.ninja: | bootstrap-test
	cmake -S . -B $(BUILD_TEST) -G Ninja $(LAUNCHER) -DCMAKE_BUILD_TYPE=Debug -DAMBERTIDE_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"

$(BUILD_RELEASE)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD_RELEASE) -G Ninja $(LAUNCHER) -DCMAKE_BUILD_TYPE=Release -DAMBERTIDE_TESTS=OFF

test: bootstrap-test $(BUILD_TEST)/build.ninja
	cmake --build $(BUILD_TEST) -j $(JOBS)
	cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

program: bootstrap $(BUILD_RELEASE)/build.ninja
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target $(PROGRAM_TARGETS)

demo: program
	./scripts/demo $(BUILD_RELEASE)/ambertide

# The same import into a PostgreSQL server of its own, started and stopped here.
demo-pg: bootstrap-postgres program
	./scripts/demo-pg $(BUILD_RELEASE)/ambertide

# Into PREFIX (/usr/local by default; PREFIX=~/.local for one user), staged
# under DESTDIR when it is set.
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_RELEASE) --prefix "$(PREFIX)" --strip

# build/ambertide_VERSION_ARCH.deb, for `apt install ./build/ambertide_*.deb`.
deb: bootstrap-package program
	rm -rf $(BUILD_RELEASE)/deb build/ambertide_*.deb
	cd $(BUILD_RELEASE) && cpack -G DEB
	cp $(BUILD_RELEASE)/deb/ambertide_*.deb build/

# The release build with the Google Benchmark programs as well.
release: bootstrap-test $(BUILD_RELEASE)/build.ninja
	cmake -S . -B $(BUILD_RELEASE) -DAMBERTIDE_BENCH=ON
	cmake --build $(BUILD_RELEASE) -j $(JOBS)

# Every window rendered offscreen with the demo data, to build/screenshots/*.png.
screenshots: bootstrap-test program
	cmake --build $(BUILD_RELEASE) -j $(JOBS) --target ambertide_screenshots
	$(BUILD_RELEASE)/tools/screenshots/ambertide_screenshots $(CURDIR)/build/screenshots

bench: release
	./scripts/bench $(BUILD_RELEASE)

# The parser's libFuzzer target (needs clang); not part of CI.
fuzz: bootstrap-test
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_TESTS=OFF -DAMBERTIDE_SANITIZE=ON -DAMBERTIDE_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target json_parser_fuzz
	mkdir -p $(BUILD_FUZZ)/corpus/json
	$(BUILD_FUZZ)/tests/fuzz/json_parser_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 $(BUILD_FUZZ)/corpus/json

clean:
	rm -rf build
