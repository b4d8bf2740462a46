# Set-up entry points: `make play` and `make test`. Both install the Debian
# packages the build needs when they are missing, configure, then build.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES = cmake g++ make pkg-config libbullet-dev librecast-dev libsqlite3-dev \
           nlohmann-json3-dev libglm-dev libsdl2-dev libgl-dev libimgui-dev \
           libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build test play fuzz clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The game: a window when one can be opened, otherwise (no display, or a
# display that no server answers) the program says why in one line and the
# headless demo runs: a scripted walk through the menus and two levels, then
# the main menu headless.
play: build
	@status=0; $(BUILD)/herocity play --window || status=$$?; \
	if [ $$status -ne 3 ]; then exit $$status; fi; \
	$(BUILD)/herocity script content/demo/tour.hcs && \
	$(BUILD)/herocity play --headless --seconds 10

FUZZ_PACKAGES = clang libclang-rt-14-dev

fuzz: deps
	@missing=$$(for p in $(FUZZ_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; fi
	cmake -S . -B build-fuzz -DHEROCITY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DHEROCITY_WINDOW=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_content fuzz_scenario

clean:
	rm -rf $(BUILD) build-fuzz
