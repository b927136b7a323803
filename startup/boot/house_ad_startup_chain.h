#pragma once
// The boot's side of a closed or clicked house full-screen ad (StartupChainLink): the start-up
// splash chain goes on, a native panel that waited for the ad shows, ShowstartAppFlag becomes
// "yes". Installed by the boot controller when it is created.

void installHouseAdStartupChain();
