# Thin wrappers over the CMake presets. Every target first installs what is
# missing (scripts/setup.sh), so a fresh Debian machine needs nothing else.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 120

.PHONY: all setup configure build run test asan bench fuzz package clean

all: build

setup:
	@sh scripts/setup.sh

build/build.ninja: | setup
	cmake --preset default

configure: setup build/build.ninja

build: configure
	cmake --build --preset default -j $(JOBS)

run: build
	@sh scripts/run.sh

# The store tests run on SQLite and on a throwaway PostgreSQL cluster. CI
# (.ci/run) runs this target: the tests, the same tests under ASan and UBSan,
# and a short bounded run of every fuzz target.
CI_FUZZ_SECONDS ?= 20

test: build
	sh scripts/with-pg.sh ctest --preset default -j $(JOBS)
	$(MAKE) asan
	$(MAKE) fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)

asan: setup
	@[ -f build-asan/build.ninja ] || cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	sh scripts/with-pg.sh ctest --preset asan -j $(JOBS)

# The Debian package build/brevantor_<version>_amd64.deb (CPack; see
# cmake/BrevantorPackage.cmake): `apt install ./build/brevantor_…deb`.
package: build
	cmake --build --preset default --target package

bench: build
	@sh bench/run.sh

fuzz: setup
	@[ -f build-fuzz/build.ninja ] || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@sh fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-fuzz
