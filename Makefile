# Jotterine: the two commands a new user needs are `make run` and `make test`.
# Both install whatever Debian packages are missing, configure and build.

BUILD_DIR  ?= build
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := $(shell sed -e 's/\#.*//' packages.txt)
BENCH_PACKAGES := $(shell sed -e 's/\#.*//' bench/packages.txt)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CMAKE_GEN  := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps install-missing test run bench fuzz mutate mutate-usage format build-debug build-release clean

all: build-release

# Install only the packages that dpkg does not already know as installed.
deps:
	@$(MAKE) --no-print-directory install-missing WANTED="$(PACKAGES)"

install-missing:
	@missing=""; \
	for p in $(WANTED); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# Each test program runs its cases in a new random order (its seed is printed;
# TEST_SEED=<seed> replays it), TEST_REPEAT times over, so that a case that
# leaves state behind for another fails here rather than by chance later.
TEST_SHUFFLE ?= ON
TEST_REPEAT  ?= 2
TEST_SEED    ?=
TEST_ENV     := GTEST_REPEAT=$(TEST_REPEAT) $(if $(TEST_SEED),GTEST_RANDOM_SEED=$(TEST_SEED))

build-debug: deps
	cmake -S . -B $(BUILD_DIR)/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DJOT_SANITIZE=ON \
	  -DJOT_TEST_SHUFFLE=$(TEST_SHUFFLE)
	cmake --build $(BUILD_DIR)/debug -j $(JOBS)

# The program, its tools and resources; the tests are built by `make test` (debug).
build-release: deps
	cmake -S . -B $(BUILD_DIR)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DJOT_TESTS=OFF
	cmake --build $(BUILD_DIR)/release -j $(JOBS)

# Every test program runs side by side; the tests that need an X display (label xvfb) each start
# a virtual one of their own (tests/xvfb/on_virtual_display.sh).
test: build-debug
	cd $(BUILD_DIR)/debug && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

run: build-release
	$(BUILD_DIR)/release/jotterine

bench: deps
	@$(MAKE) --no-print-directory install-missing WANTED="$(BENCH_PACKAGES)"
	cmake -S . -B $(BUILD_DIR)/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DJOT_BENCH=ON -DJOT_TESTS=OFF
	cmake --build $(BUILD_DIR)/bench -j $(JOBS)
	@set -e; for b in $(BUILD_DIR)/bench/bench/bench_*; do echo "== $$b"; $$b; done

# The libFuzzer targets need clang; the libraries each target links are built
# with the same sanitizers. Each runs for FUZZ_SECONDS on its seed corpus
# (fuzz/<area>/corpus/<target>/, read only), with its dictionary when it has one
# (fuzz/<area>/<target>.dict); what it learns goes to
# $(BUILD_DIR)/fuzz/corpus/<target>/ and any finding to $(BUILD_DIR)/fuzz/findings/.
FUZZ_SECONDS ?= 60
fuzz:
	@$(MAKE) --no-print-directory install-missing WANTED="$(PACKAGES) clang libclang-rt-14-dev"
	cmake -S . -B $(BUILD_DIR)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DJOT_FUZZ=ON -DJOT_TESTS=OFF
	cmake --build $(BUILD_DIR)/fuzz -j $(JOBS) --target fuzzers
	@failed=""; mkdir -p $(BUILD_DIR)/fuzz/findings; \
	for f in $$(find $(BUILD_DIR)/fuzz/fuzz -type f -name '*_fuzz' -perm -u+x | sort); do \
	  name=$$(basename $$f); mkdir -p $(BUILD_DIR)/fuzz/corpus/$$name; \
	  echo "== $$name"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2560 \
	    -artifact_prefix=$(BUILD_DIR)/fuzz/findings/$$name- \
	    $$(ls fuzz/*/$$name.dict 2>/dev/null | sed 's/^/-dict=/') \
	    $(BUILD_DIR)/fuzz/corpus/$$name $$(ls -d fuzz/*/corpus/$$name 2>/dev/null) || failed="$$failed $$name"; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz findings in:$$failed (see $(BUILD_DIR)/fuzz/findings)"; exit 1; fi

# Plant faults in FILES one at a time (operators swapped, constants off by one, conditions
# negated, writes and returns removed), run the test programs that link each file, and report
# the faults no test caught: a survivor is a missing test or a dead line. A developer's tool,
# not part of `make test`. MUTATE_ARGS passes options on (tools/mutate/mutate.py --help), e.g.
# MUTATE_ARGS="--since main" to plant only in the lines a branch changed.
FILES ?=
MUTATE_ARGS ?=
mutate: mutate-usage build-debug
	python3 tools/mutate/mutate.py --build $(BUILD_DIR)/debug --jobs $(JOBS) $(MUTATE_ARGS) $(FILES)
mutate-usage:
	@test -n "$(FILES)" || { echo 'usage: make mutate FILES="src/<folder>/<file>.cpp ..."'; exit 2; }

# Apply the house style (.clang-format) to every C and C++ source.
format:
	@$(MAKE) --no-print-directory install-missing WANTED=clang-format
	find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD_DIR)
