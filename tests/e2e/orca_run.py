#!/usr/bin/python3
# orca_run.py PREFS_DIR DEBUG_FILE: the screen reader Orca, started as its
# own start does (orca -u PREFS_DIR --debug-file DEBUG_FILE), but for three
# things. It keeps this process's name: its own start names the process
# orca and refuses to run beside any other process so named of the user,
# and `orca --replace` ends every one of them, so two sessions' Orcas would
# stop each other. Its speech server speaks to no sound device: Orca still
# says everything, and logs each utterance ("SPEECH OUTPUT: '...'"), but
# starts no speech-dispatcher, which would outlive it. And its debug file
# is line-buffered, so that a line is in the file once spoken, not once a
# block of the log is full.
import sys

from orca import debug, settings, speechserver


class SpeechServer(speechserver.SpeechServer):
    """A speech server that takes every utterance and sounds none."""

    _server = None

    @staticmethod
    def getFactoryName():
        return "silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    def getInfo(self):
        return ["silent", "silent"]

    def getVoiceFamilies(self):
        return []


prefs, log = sys.argv[1], sys.argv[2]
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1)
# Orca imports its speech server's module by name: this one.
sys.modules["silent_speech"] = sys.modules[__name__]
settings.speechFactoryModules = []

from orca import orca  # noqa: E402 (once debugging is set up, as Orca's start does)

manager = orca.getSettingsManager()
manager.activate(prefs, {"speechServerFactory": "silent_speech", "speechServerInfo": None,
                         "enableBraille": False, "enableSound": False})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
