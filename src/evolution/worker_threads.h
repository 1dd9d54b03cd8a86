// A fixed set of threads that carry out numbered tasks together: the islands of a run, each
// generation. The calling thread takes tasks too; the others wait between calls, so that a
// generation costs no thread's start.
#ifndef PRISONER_WORKER_THREADS_H
#define PRISONER_WORKER_THREADS_H

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerThreads
{
public:
    // THREADS in all, the caller's included: 1 runs every task on the caller.
    explicit WorkerThreads(unsigned threads)
    {
        for (unsigned i = 1; i < threads; ++i)
            workers.emplace_back([this] { work(); });
    }

    ~WorkerThreads()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    }

    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    unsigned size() const { return static_cast<unsigned>(workers.size()) + 1; }

    // Calls TASK(i) for every i below COUNT, each once, on whichever thread is free, and returns
    // when all are done. Tasks must touch nothing that another task touches. When tasks throw,
    // the exception of the lowest i is thrown here, whatever the threads' timing.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& task)
    {
        std::vector<std::exception_ptr> failures(count);
        if (workers.empty() || count < 2) {
            for (std::size_t i = 0; i < count; ++i)
                runOne(task, i, failures);
        } else {
            {
                std::lock_guard<std::mutex> lock(mutex);
                job = &task;
                jobFailures = &failures;
                total = count;
                next = 0;
                unfinished = count;
                ++round;
            }
            wake.notify_all();
            takeTasks();
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [this] { return unfinished == 0 && busy == 0; });
            job = nullptr;
        }
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }

private:
    static void runOne(const std::function<void(std::size_t)>& task, std::size_t i,
                       std::vector<std::exception_ptr>& failures)
    {
        try {
            task(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    }

    // Takes the round's tasks one by one until none is left.
    void takeTasks()
    {
        std::unique_lock<std::mutex> lock(mutex);
        ++busy;
        while (job && next < total) {
            const std::size_t i = next++;
            const std::function<void(std::size_t)>& task = *job;
            std::vector<std::exception_ptr>& failures = *jobFailures;
            lock.unlock();
            runOne(task, i, failures);
            lock.lock();
            --unfinished;
        }
        --busy;
        if (unfinished == 0 && busy == 0)
            finished.notify_all();
    }

    void work()
    {
        unsigned long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || round != seen; });
                if (stopping)
                    return;
                seen = round;
            }
            takeTasks();
        }
    }

    std::mutex mutex;
    std::condition_variable wake, finished;
    const std::function<void(std::size_t)>* job = nullptr;
    std::vector<std::exception_ptr>* jobFailures = nullptr;
    std::size_t total = 0, next = 0, unfinished = 0;
    unsigned busy = 0;          // threads inside takeTasks
    unsigned long round = 0;    // counts the calls of forEach that used the workers
    bool stopping = false;
    std::vector<std::thread> workers;
};

#endif
