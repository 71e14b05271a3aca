#pragma once

// The counts of the game. Each draw yields six reds out of 1..33 and one blue out of 1..16,
// stored in the fields H1..H6 and H7. They live here, at the bottom, because the history import
// checks balls against them; the engine and the windows build on the same constants.
constexpr int RedBallCount = 33;
constexpr int BlueBallCount = 16;
constexpr int RedsPerDraw = 6;
constexpr int BallsPerDraw = RedsPerDraw + 1;
// One ball button (and one percentage cell) for every red and every blue number.
constexpr int BallButtonCount = RedBallCount + BlueBallCount;
