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
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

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
    // be made there at all.
    static InstanceLock acquire(Path folder) throws HeldElsewhere, IOException {
        Files.createDirectories(folder);
        final Path file = folder.resolve(FILE_NAME);
        final FileChannel channel = FileChannel.open(file, StandardOpenOption.CREATE,
                                                     StandardOpenOption.READ, StandardOpenOption.WRITE);
        FileLock lock = null;
        try {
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
        // The id only makes the message of a second start clearer; the lock is what counts.
        final byte[] id = (ProcessHandle.current().pid() + "\n").getBytes(StandardCharsets.US_ASCII);
        channel.truncate(0);
        channel.write(ByteBuffer.wrap(id), 0);
        channel.force(false);
        return new InstanceLock(channel, lock);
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
