#!/usr/bin/python3
"""How long a desktop change takes to reach the published icon: a Dock with --publish on a
private bus with the test portal flips the colour scheme ROUNDS times and prints the time from
each SettingChanged to the new picture at the stable path (median and worst).

  QUORVEL_DOCK=build/release/tools/quorvel-dock bench/dock-latency.py [ROUNDS]"""
import os
import statistics
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/desktop"))
import test_desktop as desktop  # noqa: E402


class Latency(desktop.Desktop):
    def runTest(self):
        rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 20
        self.write_state(desktop.state())
        pictures = [self.reference(desktop.state()), self.reference(desktop.state(), "RegularDark")]
        self.start_bus()
        portal = self.start_portal(2, color_scheme=0)
        self.publish()
        self.assertPublishes(pictures[0], desktop.SETTLE)
        times = []
        for i in range(1, rounds + 1):
            start = time.monotonic()
            portal.send("set color-scheme %d" % (1 if i % 2 else 2))
            self.assertTrue(desktop.wait_for(lambda: self.picture() == pictures[i % 2], desktop.SETTLE))
            times.append((time.monotonic() - start) * 1000)
            time.sleep(0.1)
        print("change to published icon: median %.0f ms, worst %.0f ms over %d changes"
              % (statistics.median(times), max(times), rounds))


if __name__ == "__main__":
    unittest.TextTestRunner(verbosity=0).run(Latency())
