# Set-up entry points: `make play` and `make test`. Both install the Debian
# packages the build needs when they are missing, configure, then build.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = cmake g++ make pkg-config libbullet-dev librecast-dev libsqlite3-dev \
           nlohmann-json3-dev libglm-dev libsdl2-dev libgl-dev libimgui-dev \
           libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev \
           libpng-dev xvfb xauth libgl1-mesa-dri clang-format
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build test play format format-check san-configure sanitize fuzz fuzz-smoke clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

# CMAKE_FLAGS: more options for the first configure (.ci/run passes
# -DHEROCITY_WERROR=ON: warnings are errors there).
CMAKE_FLAGS ?=

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The game: a window when one can be opened, otherwise (no display, or a
# display that no server answers) the program says why in one line and the
# headless demo runs (content/demo/headless.sh, also a test): a scripted walk
# through the menus into level 1, then the built-in player playing level 1,
# told as a story.
play: build
	@status=0; $(BUILD)/herocity play --window || status=$$?; \
	if [ $$status -ne 3 ]; then exit $$status; fi; \
	sh content/demo/headless.sh $(BUILD)/herocity

# The house style of the C++ sources is .clang-format: `make format` rewrites
# every source in it, `make format-check` fails (naming the file and line) on
# one that is not.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' '*.inl')

format: deps
	@clang-format -i $(FORMAT_FILES) && echo "format: $(words $(FORMAT_FILES)) sources in the house style"

format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: $(words $(FORMAT_FILES)) sources in the house style"

# One clang build serves both of these: every object is built with
# AddressSanitizer, UndefinedBehaviorSanitizer (float-to-int overflows
# included) and the fuzzer's coverage; the tests and the program link as
# usual, the fuzz targets link the fuzzer. -O1 and line tables keep the
# build short and the reports readable.
SAN_BUILD = build-sanitize
SAN_PACKAGES = clang libclang-rt-14-dev
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

san-configure: deps
	@missing=$$(for p in $(SAN_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
	@[ -f $(SAN_BUILD)/CMakeCache.txt ] || cmake -S . -B $(SAN_BUILD) -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
	  -DHEROCITY_SANITIZE=ON -DHEROCITY_FUZZ=ON -DHEROCITY_WINDOW=OFF

# The whole suite once more under the sanitizers; any report fails the test it happens in.
sanitize: san-configure
	cmake --build $(SAN_BUILD) -j $(JOBS) --target herocity herocity_tests
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

# The libFuzzer targets.
fuzz: san-configure
	cmake --build $(SAN_BUILD) -j $(JOBS) --target fuzz_content fuzz_scenario fuzz_content_dir fuzz_replay

# Each fuzz target for FUZZ_SECONDS on its corpus in fuzz/corpus/ (with the
# test scenes and scenarios as further seeds). New inputs go to a scratch
# folder, so the corpus in the repository stays as it is; a crash leaves its
# input in build-sanitize/fuzz-artifacts/ and fails the run.
FUZZ_SECONDS ?= 30
FUZZ_FLAGS = -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1

fuzz-smoke: fuzz
	@set -e; mkdir -p $(SAN_BUILD)/fuzz-artifacts; \
	for target in content scenario content_dir replay; do \
	  case $$target in \
	    content) seeds="fuzz/corpus/content tests/content/scenes tests/content/templates" ;; \
	    scenario) seeds="fuzz/corpus/scenario tests/scenarios/engine tests/scenarios/flow" ;; \
	    content_dir) seeds="fuzz/corpus/content-dir" ;; \
	    replay) seeds="fuzz/corpus/replay" ;; \
	  esac; \
	  scratch=$(SAN_BUILD)/fuzz-scratch-$$target; rm -rf $$scratch; mkdir -p $$scratch; \
	  log=$(SAN_BUILD)/fuzz-$$target.log; \
	  echo "fuzz_$$target: $(FUZZ_SECONDS) s on $$seeds (log: $$log)"; \
	  if ! $(SAN_ENV) $(SAN_BUILD)/fuzz_$$target $(FUZZ_FLAGS) \
	      -artifact_prefix=$(SAN_BUILD)/fuzz-artifacts/$$target- $$scratch $$seeds > $$log 2>&1; then \
	    tail -n 60 $$log; \
	    echo "fuzz_$$target failed: the input is in $(SAN_BUILD)/fuzz-artifacts/, the whole log in $$log"; \
	    exit 1; \
	  fi; \
	  grep '^Done ' $$log; \
	done

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
