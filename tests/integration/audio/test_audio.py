#!/usr/bin/python3
"""The audio commands through the shell API of the audio test server (the real routes and device
commands on an application without windows), against real peers:

  NoDevices  no sound card, no sound server and no session bus (private HOME and runtime dir);
  Mixer      a private pulseaudio behind ALSA: run under scripts/with-sound-server;
  Media      fake MPRIS players made with python3-dbusmock, and a real playerctld: run under
             dbus-run-session.

    test_audio.py --server PATH [unittest arguments, e.g. a class name]
"""

import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import integration_support as support  # noqa: E402

SERVER = ""  # the audio test server executable, from the command line
TIMEOUT = 20  # s, for every request and helper command
MPRIS_PREFIX = "org.mpris.MediaPlayer2."
PLAYER_PATH = "/org/mpris/MediaPlayer2"
PLAYER_IFACE = "org.mpris.MediaPlayer2.Player"
ACTION_REFUSAL = 'Action must be one of: ["play", "pause", "toggle", "next", "previous"]'


class AudioServer:
    """The audio test server with its socket in `<XDG_RUNTIME_DIR>/tarni`."""

    def __init__(self, env):
        self.env = env
        self.stderr_file = tempfile.TemporaryFile()
        self.process = subprocess.Popen([SERVER], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.stderr_file)
        self.socket_path = os.path.join(env["XDG_RUNTIME_DIR"], "tarni", "shell.sock")
        if not support.wait_until_serving(self.socket_path, self.process):
            self.stop()
            raise AssertionError(f"the audio test server did not serve: {self.stderr()}")

    def post(self, path, body=b"{}"):
        """(status, body text) of one POST."""
        return support.post(self.socket_path, path, body, TIMEOUT,
                            headers={"Content-Type": "application/json"})

    def answer(self, path, body=b"{}"):
        """The record of a route that must answer 200, as parsed JSON."""
        status, text = self.post(path, body)
        if status != 200:
            raise AssertionError(f"{path} answered {status}: {text}")
        return json.loads(text)

    def command_path(self, command, args):
        """The record as the interface receives it: its compact text, keys in record order."""
        return self.answer("/test/command_path", {"command": command, "args": args})["message"]

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode(errors="replace")

    def stop(self):
        support.stop_process(self.process)
        self.stderr_file.close()


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True,
                          timeout=TIMEOUT).stdout


MIXER_ROUTES = ["/audio/get_volume", "/audio/set_volume", "/audio/toggle_mute",
                "/audio/get_mic_volume", "/audio/set_mic_volume", "/audio/toggle_mic_mute"]


class NoDevices(unittest.TestCase):
    """No sound card, no sound server, no session bus."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="audio-test.")
        home = os.path.join(cls.work, "home")
        runtime = os.path.join(cls.work, "runtime")
        os.makedirs(os.path.join(home, ".config", "pulse"))
        os.mkdir(runtime, 0o700)
        # No daemon may be spawned for the ALSA plugin, or a sound server would appear.
        with open(os.path.join(home, ".config", "pulse", "client.conf"), "w") as f:
            f.write("autospawn = no\n")
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("PULSE_", "DBUS_", "ALSA_"))}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime)
        cls.server = AudioServer(env)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    @unittest.skipIf(os.path.exists("/dev/snd"), "this machine has sound devices")
    def test_every_mixer_command_answers_the_open_failure_of_card_0(self):
        expected = ('{"message":"ALSA mixer open failed: ALSA function \'snd_mixer_attach\' '
                    'failed with error \'No such file or directory (2)\'","success":false}')
        for route in MIXER_ROUTES:
            for body in (b"{}", b'{"level":30}', b""):
                with self.subTest(route=route, body=body):
                    self.assertEqual(self.server.post(route, body), (200, expected))

    @unittest.skipIf(os.path.exists("/dev/snd"), "this machine has sound devices")
    def test_card_lists_are_empty_successes(self):
        self.assertEqual(
            self.server.post("/audio/list_sinks"),
            (200, '{"data":{"sinks":[]},"message":"**Audio Outputs** (0 found)","success":true}'))
        self.assertEqual(
            self.server.post("/audio/list_sources", b'{"ignored":1}'),
            (200, '{"data":{"sources":[]},"message":"**Audio Inputs** (0 found)",'
                  '"success":true}'))

    def test_media_control_without_a_session_bus(self):
        record = self.server.answer("/audio/media_control", {"action": "play"})
        self.assertEqual(record["success"], False)
        self.assertTrue(record["message"].startswith("D-Bus session bus unavailable: "),
                        record["message"])
        self.assertNotIn("data", record)
        # A bad action is refused before any bus access.
        self.assertEqual(self.server.answer("/audio/media_control", {"action": "stop"}),
                         {"message": ACTION_REFUSAL, "success": False})


def sink_volume():
    """The default sink's volume in percent, as the sound server reports it."""
    return percent_of(run("pactl", "get-sink-volume", "@DEFAULT_SINK@"))


def source_volume():
    return percent_of(run("pactl", "get-source-volume", "@DEFAULT_SOURCE@"))


def percent_of(text):
    levels = {int(p) for p in re.findall(r"(\d+)%", text)}
    if len(levels) != 1:
        raise AssertionError(f"channels differ or no level: {text}")
    return levels.pop()


def sink_muted():
    return run("pactl", "get-sink-mute", "@DEFAULT_SINK@").strip() == "Mute: yes"


def source_muted():
    return run("pactl", "get-source-mute", "@DEFAULT_SOURCE@").strip() == "Mute: yes"


@unittest.skipUnless(os.path.exists(os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/nonexistent"),
                                                 "pulse", "native")),
                     "needs the private sound server of scripts/with-sound-server")
class Mixer(unittest.TestCase):
    """ALSA's default mixer is the private sound server's null sink and null source."""

    @classmethod
    def setUpClass(cls):
        cls.server = AudioServer(dict(os.environ))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        run("pactl", "set-sink-mute", "@DEFAULT_SINK@", "0")
        run("pactl", "set-source-mute", "@DEFAULT_SOURCE@", "0")
        run("pactl", "set-sink-volume", "@DEFAULT_SINK@", "100%")
        run("pactl", "set-source-volume", "@DEFAULT_SOURCE@", "100%")

    def test_set_volume_reaches_the_sink_on_both_paths(self):
        self.assertEqual(self.server.post("/audio/set_volume", {"level": 30}),
                         (200, '{"data":{"level":30},"message":"Volume set to 30%",'
                               '"success":true}'))
        self.assertEqual(sink_volume(), 30)
        self.assertEqual(self.server.command_path("audio_set_volume", {"level": 70}),
                         '{"success":true,"message":"Volume set to 70%","data":{"level":70}}')
        self.assertEqual(sink_volume(), 70)

    def test_level_option_is_an_integer_or_50_and_is_clamped(self):
        cases = [(b'{"level":37.5}', 50), (b'{"level":70.0}', 50), (b'{"level":"70"}', 50),
                 (b'{"level":null}', 50), (b"{}", 50), (b"", 50), (b'{"level":-3}', 0),
                 (b'{"level":250}', 100), (b'{"level":64}', 64)]
        for body, level in cases:
            with self.subTest(body=body):
                run("pactl", "set-sink-volume", "@DEFAULT_SINK@", "17%")
                self.assertEqual(self.server.answer("/audio/set_volume", body),
                                 {"data": {"level": level},
                                  "message": f"Volume set to {level}%", "success": True})
                self.assertEqual(sink_volume(), level)

    def test_get_volume_shows_icon_level_and_mute(self):
        for level, icon in [(32, "🔈"), (33, "🔉"), (65, "🔉"), (66, "🔊")]:
            with self.subTest(level=level):
                self.server.answer("/audio/set_volume", {"level": level})
                self.assertEqual(self.server.answer("/audio/get_volume"),
                                 {"data": {"level": level, "muted": False},
                                  "message": f"{icon} Volume: {level}% ", "success": True})
        self.server.answer("/audio/set_volume", {"level": 70})
        run("pactl", "set-sink-mute", "@DEFAULT_SINK@", "1")
        self.assertEqual(self.server.answer("/audio/get_volume", b""),
                         {"data": {"level": 70, "muted": True},
                          "message": "🔇 Volume: 70% (muted)", "success": True})

    def test_toggle_mute_flips_the_sink_and_a_set_unmutes(self):
        self.assertEqual(self.server.answer("/audio/toggle_mute"),
                         {"data": {"muted": True}, "message": "🔇 Muted", "success": True})
        self.assertTrue(sink_muted())
        self.assertEqual(self.server.answer("/audio/toggle_mute"),
                         {"data": {"muted": False}, "message": "🔊 Unmuted", "success": True})
        self.assertFalse(sink_muted())
        run("pactl", "set-sink-mute", "@DEFAULT_SINK@", "1")
        self.server.answer("/audio/set_volume", {"level": 45})
        self.assertFalse(sink_muted())
        self.assertEqual(self.server.answer("/audio/get_volume")["data"],
                         {"level": 45, "muted": False})

    def test_microphone_commands_drive_the_source(self):
        self.assertEqual(self.server.answer("/audio/set_mic_volume", {"level": 40}),
                         {"data": {"level": 40}, "message": "🎤 Mic volume set to 40%",
                          "success": True})
        self.assertEqual(source_volume(), 40)
        self.assertEqual(sink_volume(), 100)  # the output is left alone
        self.assertEqual(self.server.answer("/audio/set_mic_volume", {"level": 250})["data"],
                         {"level": 100})
        self.assertEqual(source_volume(), 100)
        self.server.answer("/audio/set_mic_volume", {"level": 40})

        self.assertEqual(self.server.answer("/audio/toggle_mic_mute"),
                         {"data": {"muted": True}, "message": "🎤 Mic Muted", "success": True})
        self.assertTrue(source_muted())
        self.assertFalse(sink_muted())
        self.assertEqual(self.server.answer("/audio/get_mic_volume"),
                         {"data": {"level": 40, "muted": True},
                          "message": "🎤 Mic Volume: 40% (muted)", "success": True})
        self.assertEqual(self.server.answer("/audio/toggle_mic_mute"),
                         {"data": {"muted": False}, "message": "🎤 Mic Unmuted",
                          "success": True})
        self.assertFalse(source_muted())

        run("pactl", "set-source-mute", "@DEFAULT_SOURCE@", "1")
        self.server.answer("/audio/set_mic_volume", {"level": 20})
        self.assertFalse(source_muted())
        self.assertEqual(self.server.answer("/audio/get_mic_volume")["message"],
                         "🎤 Mic Volume: 20% ")

    def test_fifty_concurrent_sets_all_answer(self):
        levels = list(range(50, 100))
        with concurrent.futures.ThreadPoolExecutor(max_workers=50) as pool:
            answers = list(pool.map(
                lambda level: self.server.post("/audio/set_volume", {"level": level}), levels))
        for level, (status, text) in zip(levels, answers, strict=True):
            self.assertEqual(status, 200)
            self.assertEqual(json.loads(text),
                             {"data": {"level": level}, "message": f"Volume set to {level}%",
                              "success": True})
        # The last set to reach the mixer decides; it is one of them.
        self.assertIn(sink_volume(), levels)


PLAYER_METHODS = ("Play", "Pause", "PlayPause", "Next", "Previous")


def session_bus():
    import dbus  # python3-dbus, which python3-dbusmock brings
    return dbus.SessionBus()


class FakePlayer:
    """A python3-dbusmock object at the MPRIS player path; the mock logs every call it gets."""

    def __init__(self, suffix, raising=False):
        self.name = MPRIS_PREFIX + suffix
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--session", self.name, PLAYER_PATH,
             PLAYER_IFACE],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for_name(self.name)
        import dbus
        self.mock = dbus.Interface(session_bus().get_object(self.name, PLAYER_PATH),
                                   "org.freedesktop.DBus.Mock")
        body = ("raise dbus.exceptions.DBusException('the player refused', "
                "name='org.mpris.MediaPlayer2.Player.Error.Refused')" if raising else "")
        self.mock.AddMethods("", [(m, "", "", body) for m in PLAYER_METHODS])
        # The MPRIS root interface and the player's state, which playerctld reads.
        self.mock.AddProperties("org.mpris.MediaPlayer2",
                                dbus.Dictionary({"Identity": suffix, "DesktopEntry": suffix},
                                                signature="sv"))
        self.mock.AddProperties(PLAYER_IFACE, dbus.Dictionary(
            {"PlaybackStatus": "Playing", "CanPlay": True, "CanPause": True,
             "CanGoNext": True, "CanGoPrevious": True, "CanControl": True}, signature="sv"))

    def calls(self):
        """The player methods called so far, in order, from the mock's call log."""
        return [str(method) for _, method, _ in self.mock.GetCalls()
                if str(method) in PLAYER_METHODS]

    def stop(self):
        support.stop_process(self.process)


def bus_names():
    return [str(name) for name in session_bus().list_names()]


def wait_for_name(name, present=True):
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        if (name in bus_names()) == present:
            return
        time.sleep(0.05)
    raise AssertionError(f"{name} {'never appeared' if present else 'stayed'} on the bus")


@unittest.skipUnless(os.environ.get("DBUS_SESSION_BUS_ADDRESS"),
                     "needs a private session bus: run under dbus-run-session")
class Media(unittest.TestCase):
    """Fake players and a real playerctld on a private session bus."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="audio-media-test.")
        runtime = os.path.join(cls.work, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env["XDG_RUNTIME_DIR"] = runtime
        cls.server = AudioServer(env)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.players = []
        self.processes = []

    def tearDown(self):
        for process in self.processes:
            if process.poll() is None:
                process.terminate()
                process.wait(5)
        for player in self.players:
            player.stop()
        for name in bus_names():
            if name.startswith(MPRIS_PREFIX):
                wait_for_name(name, present=False)

    def player(self, suffix, raising=False):
        player = FakePlayer(suffix, raising=raising)
        self.players.append(player)
        return player

    def control(self, action):
        return self.server.answer("/audio/media_control", {"action": action})

    def test_no_player(self):
        self.assertEqual(self.control("play"),
                         {"message": "No active media player found", "success": False})

    def test_each_action_calls_its_method_once(self):
        player = self.player("fake")
        for action, method in [("PLAY", "Play"), ("pause", "Pause"), ("Toggle", "PlayPause"),
                               ("next", "Next"), ("previous", "Previous")]:
            with self.subTest(action=action):
                self.assertEqual(self.control(action),
                                 {"message": f"Media: {action.lower()}", "success": True})
                self.assertEqual(player.calls()[-1], method)
        self.assertEqual(len(player.calls()), 5)

    def test_bad_actions_are_refused_without_a_call(self):
        player = self.player("fake")
        for body in ({"action": " play"}, {"action": 5}, {"action": ""}, {}, {"action": None}):
            with self.subTest(body=body):
                self.assertEqual(self.server.answer("/audio/media_control", body),
                                 {"message": ACTION_REFUSAL, "success": False})
        self.assertEqual(self.server.answer("/audio/media_control", b"[]"),
                         {"message": ACTION_REFUSAL, "success": False})
        self.assertEqual(player.calls(), [])

    def test_a_name_with_playerctld_goes_first(self):
        vlc = self.player("vlc")
        forwarder = self.player("playerctld_fake")
        self.assertEqual(self.control("next"), {"message": "Media: next", "success": True})
        self.assertEqual(forwarder.calls(), ["Next"])
        self.assertEqual(vlc.calls(), [])

    def test_a_failing_player_is_reported_and_no_other_is_tried(self):
        self.player("playerctld_broken", raising=True)
        other = self.player("vlc")
        record = self.control("play")
        self.assertEqual(record["success"], False)
        self.assertTrue(record["message"].startswith("Media control failed: "), record)
        self.assertIn("the player refused", record["message"])
        self.assertNotIn("data", record)
        self.assertEqual(other.calls(), [])

    def test_the_call_goes_through_a_real_playerctld(self):
        if shutil.which("playerctld") is None:
            self.skipTest("playerctld is not installed (Debian package playerctl)")
        player = self.player("mockplayer")
        self.processes.append(subprocess.Popen(["playerctld"], stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))
        wait_for_name(MPRIS_PREFIX + "playerctld")
        self.assertEqual(self.control("play"), {"message": "Media: play", "success": True})
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and player.calls() != ["Play"]:
            time.sleep(0.05)
        self.assertEqual(player.calls(), ["Play"])


def main():
    global SERVER
    options, argv = support.parse_arguments("server")
    SERVER = options.server
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
