"""Processor time of the user interface while a track plays, beside the same window at rest; run by
hand after a build, under the UI rig:

    SDL_AUDIODRIVER=dummy python3 tools/run_ui_test --lib build/bin --screen 1280x800x24 \\
        --timeout 900 build/bin/orvelle bench/playing_cpu_bench.py

The fake HOME's music folder holds three tracks of three minutes; the real engine runs beside the
user interface. The user interface's processor time is read over 30 s on its home screen at rest,
then over 30 s while the first track plays (the transport bar's seek strip steps on once a second,
the now-playing row's strip glides to each new position over a second), each as a share of one
core, and what playing adds per second. The goal: the moving strips cost no more than their own
redraw.
"""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "apps", "ui", "program"))
sys.dont_write_bytecode = True  # no cache files in the source tree
import ui_session  # noqa: E402
import transport_bar  # noqa: E402
from engine_beside import P, start_beside  # noqa: E402

MEASURE_S = 30
SETTLE_S = 15
TRACK_S = 180
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def processor_ms(pid):
    """User and system time of the process so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / CLOCK_TICKS


def measured(pid):
    before = processor_ms(pid)
    time.sleep(MEASURE_S)
    return processor_ms(pid) - before


def main(s):
    transport_bar.TRACK_SECONDS = TRACK_S  # the rig's tracks, long enough to play through both measures
    transport_bar.make_tracks(os.path.join(os.environ["HOME"], "Music", "Library"))
    watcher, engine = start_beside(s)
    try:
        s.start()
        s.wait_line(re.escape(P.log_engine_detected))
        pid = s.program.process.pid
        time.sleep(SETTLE_S)
        resting = measured(pid)
        transport_bar.queue_and_play(s, watcher, engine)
        time.sleep(5)
        playing = measured(pid)
        s.screenshot("playing")
        with open("/proc/loadavg") as load:
            print("machine load (1, 5, 15 min):", " ".join(load.read().split()[:3]))
        print(f"orvelle's processor time over {MEASURE_S} s, share of one core")
        print(f"  home screen at rest        {resting:8.1f} ms  {resting * 100 / (MEASURE_S * 1000):6.2f} %")
        print(f"  a track playing            {playing:8.1f} ms  {playing * 100 / (MEASURE_S * 1000):6.2f} %")
        print(f"  the moving strip adds      {(playing - resting) / MEASURE_S:8.1f} ms a second")
        s.stop()
    finally:
        engine.close()
        watcher.close()
ui_session.run(main)
