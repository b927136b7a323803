#pragma once
// The command handlers, one group per file (see commands.h for adding one).

namespace fw::harness {

class Session;
class Args;

void cmdDevice(Session&, const Args&);     // cmd_device.cpp
void cmdPref(Session&, const Args&);       // cmd_prefs.cpp
void cmdLoad(Session&, const Args&);       // cmd_flow.cpp
void cmdSpawn(Session&, const Args&);      // cmd_flow.cpp
void cmdRun(Session&, const Args&);        // cmd_flow.cpp
void cmdTimescale(Session&, const Args&);  // cmd_flow.cpp
void cmdCall(Session&, const Args&);       // cmd_members.cpp
void cmdSet(Session&, const Args&);        // cmd_members.cpp
void cmdClick(Session&, const Args&);      // cmd_members.cpp
void cmdTap(Session&, const Args&);        // cmd_tap.cpp
void cmdPress(Session&, const Args&);      // cmd_input.cpp
void cmdKey(Session&, const Args&);        // cmd_input.cpp
void cmdAxis(Session&, const Args&);       // cmd_input.cpp
void cmdExpect(Session&, const Args&);     // cmd_expect.cpp
void cmdDump(Session&, const Args&);       // cmd_dump.cpp
void cmdAds(Session&, const Args&);        // cmd_ads.cpp
void cmdDialog(Session&, const Args&);     // cmd_dialog.cpp
void cmdAutoplay(Session&, const Args&);   // cmd_autoplay.cpp

}  // namespace fw::harness
