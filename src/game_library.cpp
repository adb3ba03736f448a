// Placeholder unit until the first game source exists.
