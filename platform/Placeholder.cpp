// Removed once the first platform layer lands.
