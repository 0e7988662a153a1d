#pragma once
// Makes every OS stand-in known to the stand-in registry (reset between tests, simulation files
// loaded at boot). Safe to call more than once.
namespace Platform::Os {

void RegisterStandIns();

}  // namespace Platform::Os
