// Checks of the desktop host's own rules, run by CTest: the "host:" lines and their escaping,
// which links open and how, the shared text's encoding, the --window sizes and the data folder.
package org.krodwell.host;

import java.nio.file.Paths;
import java.util.Arrays;

public final class HostCheck {
    private static int failures = 0;

    private static void expect(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    private static void expectEqual(Object actual, Object expected, String what) {
        expect(expected.equals(actual), what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    private static void expectRefused(String[] args, String message) {
        try {
            WindowSize.fromArguments(args);
            expect(false, Arrays.toString(args) + " was taken");
        } catch (IllegalArgumentException refused) {
            expect(refused.getMessage().contains(message),
                   Arrays.toString(args) + ": \"" + refused.getMessage() + "\" lacks \"" + message + "\"");
        }
    }

    public static void main(String[] args) {
        // Today's game starts the program again: its words less a seed, with --daily once.
        final String[][][] todays = {
            {{}, {"--daily"}},
            {{"--window", "360x640", "--board", "http://127.0.0.1:8080"},
             {"--window", "360x640", "--board", "http://127.0.0.1:8080", "--daily"}},
            {{"--seed", "5", "--fast"}, {"--fast", "--daily"}},
            {{"--daily", "--events"}, {"--events", "--daily"}},
        };
        for (final String[][] c : todays) {
            expectEqual(GameActivity.todaysGameArguments(c[0]), Arrays.asList(c[1]),
                        "Today's game after " + Arrays.toString(c[0]));
        }
        // Lines.
        expectEqual(HostLine.format("showAd", null), "host: showAd", "no argument");
        expectEqual(HostLine.format("submitScore", "28"), "host: submitScore 28", "score");
        expectEqual(HostLine.format("openShare", "1\nhost: showAd"), "host: openShare 1\\u000ahost: showAd",
                    "a line end cannot fake a line");
        expectEqual(HostLine.escape("a\\b\u0000\u001b[2J\u007f\u200e\u2028\ud800x"),
                    "a\\\\b\\u0000\\u001b[2J\\u007f\\u200e\\u2028\\ud800x", "non-printables");
        expectEqual(HostLine.escape("caf\u00e9 \ud83c\udf4e \ufffd"), "caf\u00e9 \ud83c\udf4e \ufffd",
                    "printable text stays");
        // A refusal quotes 80 bytes of a value at most, whole characters only.
        expectEqual(HostLine.quoted("x".repeat(100000)), "\"" + "x".repeat(80) + "...\"", "cut");
        expectEqual(HostLine.quoted("x".repeat(80)), "\"" + "x".repeat(80) + "\"", "80 bytes whole");
        expectEqual(HostLine.quoted("\u00e9".repeat(41)), "\"" + "\u00e9".repeat(40) + "...\"",
                    "two bytes a character");
        expectEqual(HostLine.quoted("x" + "\ud83c\udf4e".repeat(20)),
                    "\"x" + "\ud83c\udf4e".repeat(19) + "...\"", "no half of a character");

        // Links.
        for (String good : new String[] {"https://www.facebook.com/krodwell.game", "http://example.org/a?b=1&c=2",
                                         "HTTPS://EXAMPLE.ORG/"}) {
            expect(Browser.isWebLink(good), good + " is a web link");
        }
        for (String bad : new String[] {"", "1; rm -rf ~", "file:///etc/passwd", "javascript:alert(1)",
                                        "-https://example.org", "https://", "https:///x", "mailto:a@b.c",
                                        "https://exa mple.org/", "$(reboot)"}) {
            expect(!Browser.isWebLink(bad), "\"" + bad + "\" is refused");
        }
        expect(!Browser.isWebLink(null), "no link is refused");
        expectEqual(Arrays.asList(Browser.command("https://example.org/?q=a;b")),
                    Arrays.asList("xdg-open", "https://example.org/?q=a;b"), "one argument, no shell");
        final String share = Browser.shareLink("1; rm -rf ~ & \u00e9");
        expect(share.startsWith(Browser.SHARE_PAGE), "share page");
        expectEqual(share.substring(Browser.SHARE_PAGE.length()),
                    "My+best+score+in+Krodwell+is+1%3B+rm+-rf+%7E+%26+%C3%A9%21", "shared text encoded");
        expect(Browser.isWebLink(share), "the share link is a web link");

        // Window sizes.
        final WindowSize standard = WindowSize.fromArguments(new String[0]);
        expect(standard.width == 720 && standard.height == 1280 && standard.fitToScreen, "default 720x1280, fitted");
        final WindowSize asked = WindowSize.fromArguments(new String[] {"--window", "480x800"});
        expect(asked.width == 480 && asked.height == 800 && !asked.fitToScreen, "--window 480x800");
        final WindowSize joined = WindowSize.fromArguments(new String[] {"--window=100x8192"});
        expect(joined.width == 100 && joined.height == 8192, "--window=100x8192");
        expectRefused(new String[] {"--window"}, "needs a size");
        expectRefused(new String[] {"--window", "0x800"}, "from 100 to 8192");
        expectRefused(new String[] {"--window", "0480x0800"}, "is not WIDTHxHEIGHT");
        expectRefused(new String[] {"--window", "99x800"}, "from 100 to 8192");
        expectRefused(new String[] {"--window", "480x8193"}, "from 100 to 8192");
        expectRefused(new String[] {"--window", "99999x99999"}, "from 100 to 8192");
        expectRefused(new String[] {"--window", "-480x800"}, "is not WIDTHxHEIGHT");
        expectRefused(new String[] {"--window", "480*800"}, "is not WIDTHxHEIGHT");
        expectRefused(new String[] {"--window", "480x800x2"}, "is not WIDTHxHEIGHT");
        expectRefused(new String[] {"--window", "\u0661\u0662\u0660x800"}, "is not WIDTHxHEIGHT");
        expectRefused(new String[] {"--window", "480x800\n"}, "\\u000a");
        expectRefused(new String[] {"--fullscreen"}, "unknown argument");
        expectRefused(new String[] {"--bogus=1"}, "unknown argument");
        expectRefused(new String[] {"--window", "9".repeat(100000)}, "9".repeat(80) + "...\" is not");
        expectRefused(new String[] {"--" + "b".repeat(100000)}, "b".repeat(78) + "...\"");
        // The natives' options in either form, handed on as given.
        final java.util.List<String> natives = new java.util.ArrayList<>();
        WindowSize.fromArguments(new String[] {"--seed=7", "--fast", "--think", "0.5"}, natives);
        expect(natives.equals(java.util.List.of("--seed=7", "--fast", "--think", "0.5")),
               "natives handed on: " + natives);

        // Data folder.
        expectEqual(GameActivity.dataFolder("/data/home", "/home/p"), Paths.get("/data/home/krodwell"), "XDG");
        expectEqual(GameActivity.dataFolder("", "/home/p"), Paths.get("/home/p/.local/share/krodwell"), "empty XDG");
        expectEqual(GameActivity.dataFolder("relative/x", "/home/p"), Paths.get("/home/p/.local/share/krodwell"),
                    "relative XDG");
        expectEqual(GameActivity.dataFolder(null, "/home/p"), Paths.get("/home/p/.local/share/krodwell"), "no XDG");

        // A page that does not open is told, with why: a refused link at once, an opener that
        // cannot start at once, one that fails when it ends.
        expectEqual(Browser.shareText("12"), "My best score in Krodwell is 12!", "share text");
        try {
            final java.util.List<String> told = java.util.Collections.synchronizedList(new java.util.ArrayList<>());
            final Browser.Failure collect = (link, why) -> told.add(link + " | " + why);
            Browser.open("file:///etc/passwd", collect);
            expectEqual(told, java.util.List.of("file:///etc/passwd | not an http or https link"), "refused link");
            told.clear();
            Browser.opener = "/nonexistent/krodwell-opener";
            Browser.open("https://example.org/", collect);
            expect(told.size() == 1 && told.get(0).startsWith("https://example.org/ | cannot run /nonexistent/krodwell-opener"),
                   "missing opener: " + told);
            told.clear();
            final java.util.concurrent.CountDownLatch failed = new java.util.concurrent.CountDownLatch(1);
            Browser.opener = "false";
            Browser.open("https://example.org/", (link, why) -> {
                told.add(link + " | " + why);
                failed.countDown();
            });
            expect(failed.await(30, java.util.concurrent.TimeUnit.SECONDS), "no word of the failed opener");
            expectEqual(told, java.util.List.of("https://example.org/ | false ended with status 1"), "failed opener");
            Browser.opener = "xdg-open";
        } catch (Exception unexpected) {
            expect(false, "opening: " + unexpected);
        }

        // One game per data folder.
        try {
            final java.nio.file.Path folder = java.nio.file.Files.createTempDirectory("krodwell-lock");
            final java.nio.file.Path data = folder.resolve("data");
            final InstanceLock first = InstanceLock.acquire(data);
            final String id = java.nio.file.Files.readString(data.resolve(InstanceLock.FILE_NAME)).trim();
            expectEqual(id, String.valueOf(ProcessHandle.current().pid()), "the holder's id");
            try {
                InstanceLock.acquire(data);
                expect(false, "a second lock on one folder was taken");
            } catch (InstanceLock.HeldElsewhere refused) {
                expectEqual(refused.getMessage(), "the game is already running with the data folder " + data
                            + " (process " + id + ")", "the refusal");
            }
            first.release();
            InstanceLock.acquire(data).release();
            java.nio.file.Files.writeString(folder.resolve("plain"), "a file");
            try {
                InstanceLock.acquire(folder.resolve("plain").resolve("data"));
                expect(false, "a lock below a file was taken");
            } catch (java.io.IOException cannot) {
                expect(true, "");
            }
        } catch (Exception unexpected) {
            expect(false, "lock: " + unexpected);
        }

        // What the game did not make at the lock's name is never followed, truncated or written.
        try {
            final java.nio.file.Path folder = java.nio.file.Files.createTempDirectory("krodwell-odd-lock");
            final java.nio.file.Path victim = folder.resolve("victim");
            final java.nio.file.Path lockFile = folder.resolve(InstanceLock.FILE_NAME);
            final String[] odd = {"a symbolic link", "a hard link", "a FIFO"};
            for (final String what : odd) {
                java.nio.file.Files.writeString(victim, "someone's bytes");
                if (what.equals("a symbolic link")) {
                    java.nio.file.Files.createSymbolicLink(lockFile, victim);
                } else if (what.equals("a hard link")) {
                    java.nio.file.Files.createLink(lockFile, victim);
                } else {
                    expectEqual(new ProcessBuilder("mkfifo", lockFile.toString()).start().waitFor(), 0,
                                "mkfifo");
                }
                try {
                    InstanceLock.acquire(folder).release();
                    expect(false, "a lock was taken on " + what);
                } catch (java.io.IOException refused) {
                    expect(refused.getMessage().startsWith(lockFile + " "), what + ": " + refused.getMessage());
                }
                expectEqual(java.nio.file.Files.readString(victim), "someone's bytes", what + ": the victim");
                java.nio.file.Files.delete(lockFile);
            }
            // Under the lock, a killed game's temporaries go; nothing else does.
            final String[] leftovers = {"settings.txt.Ab12Cd.tmp", "scores.txt.x9Y8z7.part",
                                        "window.txt.000000.tmp", "last-run.replay.aBcDeF.part"};
            final String[] kept = {"settings.txt", "settings.txt.corrupt", "scores.txt.part",
                                   "notes.txt.Ab12Cd.tmp", "window.txt.Ab12C.tmp", "settings.txt.Ab12Cd.tmp.x"};
            for (final String name : leftovers) {
                java.nio.file.Files.writeString(folder.resolve(name), "cut");
            }
            for (final String name : kept) {
                java.nio.file.Files.writeString(folder.resolve(name), "kept");
            }
            java.nio.file.Files.createSymbolicLink(folder.resolve("scores.txt.Lnk123.part"), victim);
            final InstanceLock holder = InstanceLock.acquire(folder);
            expectEqual(holder.removeLeftovers(folder), leftovers.length, "leftovers removed");
            holder.release();
            for (final String name : leftovers) {
                expect(!java.nio.file.Files.exists(folder.resolve(name)), name + " is left");
            }
            for (final String name : kept) {
                expectEqual(java.nio.file.Files.readString(folder.resolve(name)), "kept", name);
                java.nio.file.Files.delete(folder.resolve(name));
            }
            expect(java.nio.file.Files.isSymbolicLink(folder.resolve("scores.txt.Lnk123.part")),
                   "a link by a temporary's name was removed");
            java.nio.file.Files.delete(folder.resolve("scores.txt.Lnk123.part"));
            java.nio.file.Files.delete(lockFile);
            // A regular file of other bytes is locked but not written.
            java.nio.file.Files.writeString(lockFile, "not an id");
            InstanceLock.acquire(folder).release();
            expectEqual(java.nio.file.Files.readString(lockFile), "not an id", "a file of other bytes");
        } catch (Exception unexpected) {
            expect(false, "odd lock: " + unexpected);
        }

        if (failures > 0) {
            System.err.println(failures + " checks failed");
            System.exit(1);
        }
        System.out.println("host checks passed");
    }
}
