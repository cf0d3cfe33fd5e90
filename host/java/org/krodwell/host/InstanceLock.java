// One game per data folder: an advisory lock on a file in the folder, taken before the game
// library loads and held for the life of the process. The system drops it when the process
// ends, however it ends, so the file left behind by a process that died blocks nothing.
package org.krodwell.host;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.channels.FileLock;
import java.nio.channels.OverlappingFileLockException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.nio.file.attribute.BasicFileAttributes;

final class InstanceLock {
    static final String FILE_NAME = "krodwell.lock";

    private final FileChannel channel;
    private final FileLock lock;

    private InstanceLock(FileChannel channel, FileLock lock) {
        this.channel = channel;
        this.lock = lock;
    }

    // Another process has the folder.
    static final class HeldElsewhere extends Exception {
        private static final long serialVersionUID = 1L;

        HeldElsewhere(String message) {
            super(message);
        }
    }

    // Takes the folder's lock without waiting, making the folder if needed. HeldElsewhere when
    // another live process (or another lock in this one) has it; IOException when no lock can
    // be made there at all, or when something the game did not make is at the lock's name (a
    // link, a FIFO, a device): that is never followed, opened or written.
    static InstanceLock acquire(Path folder) throws HeldElsewhere, IOException {
        Files.createDirectories(folder);
        final Path file = folder.resolve(FILE_NAME);
        refuseOddFile(file);
        // O_NOFOLLOW: a link put there since is refused, not followed.
        final FileChannel channel = FileChannel.open(file, StandardOpenOption.CREATE,
                                                     StandardOpenOption.READ, StandardOpenOption.WRITE,
                                                     LinkOption.NOFOLLOW_LINKS);
        FileLock lock = null;
        try {
            refuseOddFile(file);
            lock = channel.tryLock();
        } catch (OverlappingFileLockException heldHere) {
            lock = null;
        } catch (IOException failed) {
            channel.close();
            throw failed;
        }
        if (lock == null) {
            final String holder = holderOf(channel);
            channel.close();
            throw new HeldElsewhere("the game is already running with the data folder " + folder
                                    + (holder.isEmpty() ? "" : " (process " + holder + ")"));
        }
        // The id only makes the message of a second start clearer; the lock is what counts. It
        // replaces only what a game wrote there (nothing, or an id), never another file's bytes.
        if (channel.size() <= 32 && (channel.size() == 0 || !holderOf(channel).isEmpty())) {
            final byte[] id = (ProcessHandle.current().pid() + "\n").getBytes(StandardCharsets.US_ASCII);
            channel.truncate(0);
            channel.write(ByteBuffer.wrap(id), 0);
            channel.force(false);
        }
        return new InstanceLock(channel, lock);
    }

    // Only a regular file of one name is the game's: a link, a FIFO, a device or a file with
    // other names (a hard link) is left alone.
    private static void refuseOddFile(Path file) throws IOException {
        final BasicFileAttributes attributes;
        try {
            attributes = Files.readAttributes(file, BasicFileAttributes.class, LinkOption.NOFOLLOW_LINKS);
        } catch (NoSuchFileException absent) {
            return;
        }
        final String kind = attributes.isSymbolicLink() ? "a symbolic link"
                            : attributes.isDirectory()  ? "a folder"
                            : attributes.isOther()      ? "not a regular file"
                                                        : "";
        if (!kind.isEmpty()) {
            throw new IOException(file + " is " + kind + "; it is left alone");
        }
        final Object links = Files.getAttribute(file, "unix:nlink", LinkOption.NOFOLLOW_LINKS);
        if (links instanceof Integer count && count > 1) {
            throw new IOException(file + " has other names (hard links); it is left alone");
        }
    }

    // The game's files in its data folder, whose temporaries a killed process may leave.
    static final java.util.regex.Pattern LEFT_OVER = java.util.regex.Pattern.compile(
        "(settings\\.txt|scores\\.txt|window\\.txt|last-run\\.replay)\\.[A-Za-z0-9]{6}\\.(part|tmp)");

    // Removes the temporaries a killed game left in the folder: only regular files named as the
    // game names its own, and only while this lock is held, so no live game's write is cut.
    int removeLeftovers(Path folder) {
        int removed = 0;
        try (java.util.stream.Stream<Path> entries = Files.list(folder)) {
            for (final Path entry : (Iterable<Path>) entries::iterator) {
                if (LEFT_OVER.matcher(entry.getFileName().toString()).matches()
                    && Files.isRegularFile(entry, LinkOption.NOFOLLOW_LINKS)) {
                    Files.deleteIfExists(entry);
                    ++removed;
                }
            }
        } catch (IOException | java.io.UncheckedIOException unlisted) {
            // Left for the next launch: nothing depends on their going.
        }
        return removed;
    }

    // Lets go (tests; the host keeps its lock until it exits).
    void release() throws IOException {
        lock.release();
        channel.close();
    }

    private static String holderOf(FileChannel channel) {
        try {
            final ByteBuffer bytes = ByteBuffer.allocate(32);
            channel.read(bytes, 0);
            final String text = new String(bytes.array(), 0, bytes.position(), StandardCharsets.US_ASCII).trim();
            return text.matches("[0-9]{1,19}") ? text : "";
        } catch (IOException unreadable) {
            return "";
        }
    }
}
