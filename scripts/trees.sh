# The cmake options of the two build trees, sourced by scripts/run and scripts/test. Every option that
# tells the trees apart is given explicitly, so that a tree is configured the same whichever command
# ran before (cmake keeps cached options from the last configure otherwise).
normal_tree_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_TESTS=ON -DQEL_BENCH=ON -DQEL_SANITIZE=OFF -DQEL_FUZZ=OFF)
asan_tree_options=(-DCMAKE_BUILD_TYPE=Debug -DQEL_TESTS=ON -DQEL_BENCH=OFF -DQEL_SANITIZE=ON -DQEL_FUZZ=OFF)
