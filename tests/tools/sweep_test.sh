#!/usr/bin/env bash
# prisoner-sweep with the real program: a grid of 2 seeds x 2 crossover rates x 2 opponent sets;
# each run equals a single batch run; the CSV files equal the logs; an interrupted sweep resumes
# with only the missing runs; the remote path through parallel with a local stand-in for ssh;
# bad input refused before anything runs.
# Usage: sweep_test.sh PRISONER PRISONER_SWEEP
set -uo pipefail
prisoner=$(realpath "$1") sweep=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check DESCRIPTION COMMAND...: runs the command; a failure is reported and counted
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

# Every start of the program is recorded, so that the test sees which runs a sweep made.
mkdir "$work/bin" "$work/home"
cat > "$work/bin/prisoner" <<EOF
#!/usr/bin/env bash
echo "\$*" >> "$work/starts"
exec "$prisoner" "\$@"
EOF
chmod +x "$work/bin/prisoner"
export PRISONER=$work/bin/prisoner HOME=$work/home   # parallel keeps its own files in HOME
runs_started() { grep -- '--status=prisoner.status' "$work/starts" 2>/dev/null | sed 's/ --LogFile.*//' | sort; }

# ---- A sweep, and each run as a single batch run --------------------------------------------
grid=(--seeds=1,2 --popSize=10 --pCross=0.6,0.9 --maxGen=30 --opponents=TF2T,Spite
      --opponents=AlwaysCooperate,Pavlov,CCD)
settings=()   # directory, pCross, opponents: in grid order
for c in 0.6 0.9; do
  for o in TF2T,Spite AlwaysCooperate,Pavlov,CCD; do
    settings+=("popSize-10_pCross-${c}_pMut-0.4_pMutPerBit-0.01_maxGen-30_opp-${o//,/+} $c $o")
  done
done
dir=$work/sweep
check "a sweep of 8 runs ends with status 0" "$sweep" "$dir" "${grid[@]}" -j 2
check "the sweep directory holds its grid" diff "$dir/sweep.conf" - <<'EOF'
seeds=1,2
popSize=10
pCross=0.6,0.9
pMut=0.4
pMutPerBit=0.01
maxGen=30
opponents=TF2T,Spite
opponents=AlwaysCooperate,Pavlov,CCD
EOF
check "8 runs were made, no more" [ "$(runs_started | wc -l)" -eq 8 ]

same_as_single_run() { # same_as_single_run RUN_DIR SEED PCROSS OPPONENTS
  local single=$work/single-$2-$3-${4//,/+} game_seed
  mkdir "$single"
  # A program with --gameSeed has the run's game seed in its status file: the single run takes it too.
  game_seed=$(grep -o -- '--gameSeed=[0-9]*' "$1/prisoner.status")
  (cd "$single" && "$prisoner" --batch --seed="$2" --popSize=10 --pCross="$3" --pMut=0.4 --pMutPerBit=0.01 \
     --maxGen=30 --opponents="$4" $game_seed --status= > stdout.txt 2> stderr.txt) &&
    [ "$(wc -l < "$1/prisoner.log")" -eq 30 ] && [ -s "$1/prisoner.status" ] &&
    cmp -s "$1/prisoner.log" "$single/prisoner.log" && cmp -s "$1/stdout.txt" "$single/stdout.txt" &&
    cmp -s "$1/results.txt" "$single/results.txt"
}
for s in "${settings[@]}"; do
  read -r name c o <<<"$s"
  for seed in 1 2; do
    check "runs/$name/seed-$seed equals a single batch run" same_as_single_run "$dir/runs/$name/seed-$seed" $seed $c $o
  done
done

replay=$work/replay
mkdir "$replay"
first_run=$dir/runs/${settings[0]%% *}/seed-1
check "a run's status file repeats it" bash -c "cd '$replay' && '$prisoner' @'$first_run/prisoner.status' --status= > stdout.txt 2>/dev/null \
  && cmp -s prisoner.log '$first_run/prisoner.log' && cmp -s stdout.txt '$first_run/stdout.txt'"

# ---- The summary equals the logs -----------------------------------------------------------
expected_runs_csv() {
  echo "popSize,pCross,pMut,pMutPerBit,maxGen,opponents,seed,generation,best,mean,stdev"
  for s in "${settings[@]}"; do
    read -r name c o <<<"$s"
    for seed in 1 2; do
      awk -v prefix="10,$c,0.4,0.01,30,\"$o\",$seed" '{ print prefix "," $1 "," $2 "," $3 "," $4 }' \
        "$dir/runs/$name/seed-$seed/prisoner.log"
    done
  done
}
census_columns() { # census_columns SETTING_DIR: the final cooperation's mean and sd, the kind most held at the end
  awk -F, 'FNR == 1 { for (i = 6; i <= NF; i++) kind[i] = $i; next }
    { last[FILENAME] = $0 }
    END {
      for (f in last) { n++; split(last[f], v, ","); coop[n] = v[2]; for (i = 6; i in kind; i++) total[i] += v[i] }
      m = (coop[1] + coop[2]) / 2; top = 6
      for (i = 7; i in kind; i++) if (total[i] > total[top]) top = i
      printf "%.6g,%.6g,%s", m, sqrt((coop[1] - m) ^ 2 + (coop[2] - m) ^ 2), kind[top]
    }' "$1/seed-1/census.csv" "$1/seed-2/census.csv"
}
expected_summary_csv() {
  echo "popSize,pCross,pMut,pMutPerBit,maxGen,opponents,runs,final_best_mean,final_best_sd,final_best_min,final_best_max,best_genome,best_so_far_mean,best_so_far_sd,best_so_far_max,best_so_far_generation,best_so_far_genome,final_cooperation_mean,final_cooperation_sd,final_kind"
  for s in "${settings[@]}"; do
    read -r name c o <<<"$s"
    local r=$dir/runs/$name
    # The final best of each seed (last log line), each seed's best final genome, and the best so
    # far that the program prints after its rule table (when it does: its columns are empty else).
    { tail -n 1 "$r/seed-1/prisoner.log"; tail -n 1 "$r/seed-2/prisoner.log"
      grep -A 2 '^FINAL Population$' "$r/seed-1/stdout.txt" | tail -n 1
      grep -A 2 '^FINAL Population$' "$r/seed-2/stdout.txt" | tail -n 1
      for seed in 1 2; do
        grep -A 1 '^Best so far: first seen in generation [0-9]*$' "$r/seed-$seed/stdout.txt" |
          awk 'NR == 1 { g = $NF } NR == 2 { print "so-far", g, $1, $3 }'
      done; } |
    awk -v prefix="10,$c,0.4,0.01,30,\"$o\"" -v census="$(census_columns "$r")" '
      $1 == "so-far" { n++; sg[n] = $2; sf[n] = $3; sb[n] = $4; next }
      NR <= 2 { best[NR] = $2 }
      NR > 2 && NR <= 4 { fit[NR - 2] = $1; bits[NR - 2] = $3 }
      END {
        m = (best[1] + best[2]) / 2; sd = sqrt((best[1] - m) ^ 2 + (best[2] - m) ^ 2)
        low = best[1] + 0 <= best[2] + 0 ? best[1] : best[2]; high = best[1] + 0 >= best[2] + 0 ? best[1] : best[2]
        printf "%s,2,%.6g,%.6g,%s,%s,%s,", prefix, m, sd, low, high, (fit[2] + 0 > fit[1] + 0 ? bits[2] : bits[1])
        if (n == 0) { print ",,,," census; exit }
        t = 1; sum = 0
        for (i = 1; i <= n; i++) { sum += sf[i]; if (sf[i] + 0 > sf[t] + 0) t = i }
        sm = sum / n; ss = 0
        for (i = 1; i <= n; i++) ss += (sf[i] - sm) ^ 2
        printf "%.6g,%.6g,%s,%s,%s,%s\n", sm, (n > 1 ? sqrt(ss / (n - 1)) : 0), sf[t], sg[t], sb[t], census
      }'
  done
}
check "runs.csv holds every log line with its settings" diff <(expected_runs_csv) "$dir/runs.csv"
check "summary.csv holds each setting's final bests and best genome" diff <(expected_summary_csv) "$dir/summary.csv"
check "best.png is a PNG image" bash -c "head -c 8 '$dir/best.png' | od -An -c | grep -q 'P   N   G'"
check "best.svg is an SVG image" grep -q '<svg' "$dir/best.svg"
check "cooperation.png and .svg chart each setting's cooperation" bash -c "head -c 8 '$dir/cooperation.png' | od -An -c | grep -q 'P   N   G' &&
  grep -q 'Cooperation (share of the population' '$dir/cooperation.svg'"
census_as_single_run() { # census_as_single_run RUN_DIR SEED PCROSS OPPONENTS
  local single=$work/census-$2-$3-${4//,/+}
  mkdir "$single"
  (cd "$single" && "$prisoner" --batch --seed="$2" --popSize=10 --pCross="$3" --pMut=0.4 --pMutPerBit=0.01 \
     --maxGen=30 --opponents="$4" $(grep -o -- '--gameSeed=[0-9]*' "$1/prisoner.status") --census=census.csv --status= \
     > /dev/null) && cmp -s "$1/census.csv" "$single/census.csv"
}
read -r name c o <<<"${settings[2]}"
check "each run keeps its census, as a single run writes it" census_as_single_run "$dir/runs/$name/seed-2" 2 $c $o
cp -r "$dir/runs" "$work/runs-before"
rm "$dir/runs.csv" "$dir/summary.csv" "$dir/best.png" "$dir/best.svg" "$dir/cooperation.png" "$dir/cooperation.svg"
check "--summary writes the summary again" "$sweep" --summary "$dir"
check "... the same runs.csv" diff <(expected_runs_csv) "$dir/runs.csv"
check "... and summary.csv" diff <(expected_summary_csv) "$dir/summary.csv"
check "... and plots" test -s "$dir/best.png" -a -s "$dir/best.svg" -a -s "$dir/cooperation.png" -a -s "$dir/cooperation.svg"

# On a terminal, parallel's progress bar shows (script gives the sweep a terminal).
check "on a terminal a progress bar shows" bash -c "script -qec \"'$sweep' '$work/bar' --popSize=10 --maxGen=3\" /dev/null | grep -q '100% 1:0='"

# With no generation (maxGen 0) a run's final best is the best of its final population.
zero=$work/zero
check "a sweep of 0 generations ends with status 0" "$sweep" "$zero" --seeds=1,2 --popSize=10 --maxGen=0 --opponents=TF2T
final_fitness() { grep -A 2 '^FINAL Population$' "$zero/runs/popSize-10_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-0_opp-TF2T/seed-$1/stdout.txt" | tail -n 1 | awk '{ print $1 }'; }
check "... has no rows in runs.csv, and no chart" bash -c "[ \$(wc -l < '$zero/runs.csv') -eq 1 ] && [ ! -e '$zero/best.png' ] && [ ! -e '$zero/cooperation.png' ]"
lowest_highest=$(printf '%s\n' "$(final_fitness 1)" "$(final_fitness 2)" | sort -g | paste -sd,)
check "... and takes the final bests from the final populations" \
  [ "$(sed -n 2p "$zero/summary.csv" | cut -d, -f7,10,11)" = "2,$lowest_highest" ]

# ---- Resuming ------------------------------------------------------------------------------
# One run lost, one that failed, and the remains of a run that was cut short.
a=${settings[0]%% *} b=${settings[3]%% *}
rm -r "$dir/runs/$a/seed-2"
mkdir -p "$dir/failed/$b" "$dir/partial/$a/seed-1"
mv "$dir/runs/$b/seed-1" "$dir/failed/$b/"
echo "half" > "$dir/partial/$a/seed-1/prisoner.log"
: > "$work/starts"
check "--resume ends with status 0" "$sweep" "$dir" --resume
check "--resume runs only the two missing runs" diff <(runs_started) - <<'EOF'
--batch --seed=1 --popSize=10 --pCross=0.9 --pMut=0.4 --pMutPerBit=0.01 --opponents=AlwaysCooperate,Pavlov,CCD --maxGen=30
--batch --seed=2 --popSize=10 --pCross=0.6 --pMut=0.4 --pMutPerBit=0.01 --opponents=TF2T,Spite --maxGen=30
EOF
check "... which come out as before" diff -r "$work/runs-before" "$dir/runs"
check "... and no failed or partial run is left" test ! -e "$dir/failed/$b/seed-1" -a ! -e "$dir/partial"

# A sweep stopped by SIGTERM after its first runs: only whole runs are kept, and --resume makes
# the others. Long runs, one at a time, so that the signal finds one running.
long=$work/long
: > "$work/starts"
"$sweep" "$long" --seeds=1-4 --popSize=10 --maxGen=6000 --opponents=TF2T -j 1 2> "$work/long.err" &
pid=$! deadline=$((SECONDS + 120))
until [ "$(find "$long/runs" -mindepth 2 -maxdepth 2 -name 'seed-*' 2>/dev/null | wc -l)" -ge 1 ] ||
      ! kill -0 $pid 2>/dev/null || [ $SECONDS -ge $deadline ]; do sleep 0.05; done
kill -TERM $pid
wait $pid
check "a sweep stopped by SIGTERM ends with status 143" [ $? -eq 143 ]
check "... and says how to continue" grep -q "to continue: prisoner-sweep $long --resume" "$work/long.err"
kept=$(ls "$long/runs/"*/ | grep -c seed-)
whole() { for r in "$long"/runs/*/seed-*; do
            [ "$(wc -l < "$r/prisoner.log")" -eq 6000 ] && grep -q '^FINAL Population$' "$r/stdout.txt" || return 1
          done; }
check "... keeping only whole runs ($kept of 4), no partial one" bash -c "[ $kept -lt 4 ] && [ ! -e '$long/partial' ]"
check "... all of them whole" whole
: > "$work/starts"
check "--resume finishes the stopped sweep" "$sweep" "$long" --resume
check "... running only the $((4 - kept)) missing runs" [ "$(runs_started | wc -l)" -eq $((4 - kept)) ]
check "... all 4 whole" bash -c "[ \$(ls '$long'/runs/*/ | grep -c seed-) -eq 4 ]"
check "... every one of them" whole

# A run that fails is kept apart for reading, named, and run again by --resume.
cat > "$work/bin/failing-prisoner" <<EOF
#!/usr/bin/env bash
case " \$* " in *" --seed=2 "*--status=prisoner.status*) echo "disk full" >&2; exit 1 ;; esac
exec "$prisoner" "\$@"
EOF
chmod +x "$work/bin/failing-prisoner"
failing=$work/failing
PRISONER=$work/bin/failing-prisoner "$sweep" "$failing" --seeds=1,2 --popSize=10 --maxGen=5 2> "$work/failing.err"
check "a sweep with a failed run ends with status 1" [ $? -eq 1 ]
run=popSize-10_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-5_opp-all/seed-2
check "... keeps the failed run apart" bash -c "grep -qx 'disk full' '$failing/failed/$run/stderr.txt' && [ ! -e '$failing/runs/$run' ]"
check "... and names it" grep -qx "  failed/$run" "$work/failing.err"
check "--resume then makes it" "$sweep" "$failing" --resume
check "... and drops the failed attempt" bash -c "[ -d '$failing/runs/$run' ] && [ ! -e '$failing/failed/$run' ]"

# ---- Other machines, through parallel's ssh with a local stand-in ---------------------------
cat > "$work/bin/ssh-standin" <<EOF
#!/usr/bin/env bash
# Runs the command of "ssh [OPTIONS] HOST [--] COMMAND" here, in HOME, as a login would.
while [ \$# -gt 0 ]; do case \$1 in -[lpoSiFJ]) shift 2 ;; -*) shift ;; *) break ;; esac; done
echo "\$1" >> "$work/ssh-hosts"
shift
[ "\${1-}" = -- ] && shift
cd "\$HOME" && exec bash -c "\$*"
EOF
chmod +x "$work/bin/ssh-standin"
echo "elsewhere" > "$work/machines"
remote=$work/remote
# A login shell other than bash (SHELL=/bin/sh) must not matter: the jobs are bash functions.
check "a sweep on another machine ends with status 0" \
  env PATH="$work/bin:$PATH" PARALLEL_SSH="$work/bin/ssh-standin" PRISONER= SHELL=/bin/sh \
  "$sweep" "$remote" --seeds=1,2 --popSize=10 --pCross=0.6 --maxGen=30 --opponents=TF2T,Spite \
  --sshloginfile "$work/machines"
check "... went through ssh to that machine" grep -qx elsewhere "$work/ssh-hosts"
check "... ran every job there" bash -c "[ \$(awk -F'\t' 'NR > 1 && \$2 == \"elsewhere\"' '$remote/joblog' | wc -l) -eq 2 ]"
check "... and brought the runs back as they ran here" diff -r "$dir/runs/$a" "$remote/runs/$a"
check "... leaving nothing on the way" test ! -e "$remote/returned" -a ! -e "$remote/partial"

# ---- A task list for a scheduler of its own ------------------------------------------------
tasks=$work/tasks
check "--tasks lists the runs without running them" \
  "$sweep" "$tasks" --seeds=1,2 --popSize=10 --pCross=0.6 --maxGen=30 --opponents=TF2T,Spite --tasks "$work/tasks.txt"
check "... one line per run" [ "$(wc -l < "$work/tasks.txt")" -eq 2 -a ! -e "$tasks/runs/$a" ]
while IFS= read -r line; do (cd "$tasks" && PRISONER="$prisoner" bash -c "$line"); done < "$work/tasks.txt"
check "... whose commands make the runs as the sweep does" diff -r "$work/runs-before/$a" "$tasks/runs/$a"
check "... and --summary summarises them" "$sweep" --summary "$tasks"
check "... as the sweep did" diff <(sed -n 2p "$dir/summary.csv") <(sed -n 2p "$tasks/summary.csv")

# ---- The genome's memory as a grid key ------------------------------------------------------
memory_dir=$work/memory
check "a sweep over --memory=1,4 ends with status 0" "$sweep" "$memory_dir" --seeds=1 --popSize=6 --maxGen=3 --memory=1,4 -j 2
best_length() { # the length field of the final population's first genome in RUN_DIR's output
  grep -A2 '^FINAL Population' "$1/stdout.txt" | sed -n 3p | awk '{print $2}'
}
for m in "1 6" "4 264"; do
  read -r memory bits <<<"$m"
  run_dir=$memory_dir/runs/popSize-6_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-3_opp-all_memory-$memory/seed-1
  check "the memory-$memory runs evolve genomes of $bits bits" [ "$(best_length "$run_dir")" = "$bits" ]
done
check "the summary has a memory column" grep -q '^popSize,pCross,pMut,pMutPerBit,maxGen,opponents,memory,runs,' \
  "$memory_dir/summary.csv"

# ---- Bad input: a message, status 2, nothing run --------------------------------------------
refused() { # refused EXPECTED_FIRST_LINE ARGS...; a '*' in the line stands for any text
  local expected=$1 status first; shift
  : > "$work/starts"
  "$sweep" "$@" > /dev/null 2> "$work/err"; status=$?
  first=$(head -n 1 "$work/err")
  # shellcheck disable=SC2053
  [ $status -eq 2 ] && [[ $first == $expected ]] && [ -z "$(runs_started)" ] ||
    { echo "  status $status, message: $(cat "$work/err")"; return 1; }
}
new=$work/new
while IFS='|' read -r message args; do
  read -ra words <<<"$args"
  check "refused: $args" refused "$message" "${words[@]}"
  check "... and $new not made" test ! -e "$new"
done <<EOF
prisoner-sweep: unknown grid key or option: --popsize (grid keys: --seeds --popSize --pCross --pMut --pMutPerBit --maxGen --opponents*; options: -j --sshloginfile --resume --summary --tasks)|$new --popsize=10
prisoner-sweep: prisoner refuses the setting popSize-10_pCross-often_pMut-0.4_pMutPerBit-0.01_maxGen-30_opp-all:|$new --popSize=10 --pCross=0.6,often --maxGen=30
prisoner-sweep: prisoner refuses the setting popSize-0_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-30_opp-all:|$new --popSize=0 --maxGen=30
prisoner-sweep: prisoner refuses the setting popSize-10_pCross-0.6_pMut-0.4_pMutPerBit-0.01_maxGen-30_opp-TF2T+Nobody:|$new --popSize=10 --maxGen=30 --opponents=TF2T,Nobody
prisoner-sweep: --seeds: the range '3-1' runs backwards|$new --seeds=3-1
prisoner-sweep: --maxGen: 'ten' is not a whole number from 0 to 4294967295|$new --maxGen=ten
prisoner-sweep: --pMut: '0.1' is listed twice|$new --pMut=0.1,0.1
prisoner-sweep: --opponents=Spite,TF2T is given twice (in any order, it is the same set)|$new --opponents=TF2T,Spite --opponents=Spite,TF2T
prisoner-sweep: -j needs a whole number above 0, not 'x'|$new -j x
prisoner-sweep: '$new' holds no sweep to resume (no sweep.conf)|$new --seeds=1 --resume
prisoner-sweep: '$dir' holds another sweep; its grid (sweep.conf) differs from this one:|$dir --seeds=1,2,3 --popSize=10 --pCross=0.6,0.9 --maxGen=30 --opponents=TF2T,Spite --opponents=AlwaysCooperate,Pavlov,CCD
prisoner-sweep: '$dir' holds this sweep already; to run what is missing: prisoner-sweep $dir --resume|$dir ${grid[*]}
EOF
check "the program's own message is shown" grep -q '^  .*Nobody' <("$sweep" "$new" --opponents=Nobody 2>&1)
check "a refused sweep leaves its directory as it was" diff -r "$work/runs-before" "$dir/runs"

[ $failures -eq 0 ] && echo "all sweep checks passed" || echo "$failures sweep checks failed"
[ $failures -eq 0 ]
