# Entry points; the work is done by scripts/.
.PHONY: setup build run test bench check clean

setup:
	@scripts/deps.sh

build: setup
	@scripts/build.sh

run: build
	@scripts/run.sh

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

check: build
	@scripts/check.sh

clean:
	rm -rf build dist
