# The two commands of this project. Each installs what is missing, configures and builds into build/.
#   make run   starts the game (working directory build/, where the resource archive lives)
#   make test  runs every test through CTest (under its own Xvfb when there is no display)

.PHONY: run test

run:
	@scripts/construir.sh
	@cd build && ./mossrover2 $(ARGS)

test:
	@scripts/construir.sh
	@scripts/testar.sh
