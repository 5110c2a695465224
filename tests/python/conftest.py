"""What the tests of the Python module share: quenfar-cli run as a user runs
it, from a folder of its own (so that nothing left beside the built programs,
such as a Quenfar.ini of a window session, plays a part), and the events of
its --json."""

import json
import os
import shutil
import subprocess

import pytest

CLI = os.environ["QUENFAR_CLI"]
PROGRAM_FILES = ["asteroid_specification.txt", "aspect_definitions.txt", "set_geographic_lng_lat.txt", "help.txt"]
SOURCE_DIR = os.environ.get("QUENFAR_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


class Shell:
    def __init__(self, folder):
        self.folder = folder
        self.program = os.path.join(folder, "program", "quenfar-cli")
        os.makedirs(os.path.dirname(self.program))
        try:
            os.link(CLI, self.program)
        except OSError:
            shutil.copy2(CLI, self.program)
        for name in PROGRAM_FILES:
            shutil.copy(os.path.join(os.path.dirname(CLI), name), os.path.dirname(self.program))
        self.env = dict(os.environ, HOME=folder, LC_ALL="C.UTF-8")
        self.env.pop("XDG_DATA_HOME", None)

    def run(self, args, code=0):
        """Runs quenfar-cli with the arguments; returns its standard output and error."""
        done = subprocess.run([self.program] + list(args), cwd=self.folder, env=self.env, capture_output=True,
                              timeout=600)
        stdout, stderr = done.stdout.decode("utf-8"), done.stderr.decode("utf-8")  # CR LF kept
        assert done.returncode == code, "quenfar-cli %s: exit %d, not %d: %s" % (
            " ".join(args), done.returncode, code, stderr)
        return stdout, stderr

    def events(self, args, tmp_path):
        """The events of --json, one dict an event."""
        path = os.path.join(tmp_path, "events.jsonl")
        self.run(list(args) + ["--json", path, "--out", os.path.join(tmp_path, "shell_out")])
        with open(path, encoding="utf-8") as f:
            return [json.loads(line) for line in f]


@pytest.fixture(scope="session")
def shell(tmp_path_factory):
    return Shell(str(tmp_path_factory.mktemp("shell")))
