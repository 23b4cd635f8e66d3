#!/bin/bash
# One realisation per task of a Slurm job array: sbatch ravol-array.sh
#SBATCH --job-name=ravol
#SBATCH --array=1-100
#SBATCH --cpus-per-task=1
#SBATCH --mem=1G
#SBATCH --time=01:00:00
set -e
seed=$((1000 + SLURM_ARRAY_TASK_ID))
sed "s/^SIM_SEED = .*/SIM_SEED = $seed/" realisation.txt > seed_$seed.txt
ravol -b seed_$seed.txt
